/*
 * Answers the install key from one state per environment, guarded by its mutex: the first call to
 * `key` searches, and later calls repeat the outcome. The search asks the secret store when the
 * setting allows it and falls through to a hex file under the config folder whenever the store
 * yields no usable key. A key found in the file moves into a store that has none. `place` starts
 * no search itself and reports only what `key` has recorded.
 */
#include "InstallKey.h"

#include "DesktopSecretStore.h"
#include "kit/category/NSData+Hex.h"
#include "kit/constant/AppSettings.h"
#include "kit/crypto/CryptoCalls.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

#include <algorithm>

#include <cstdio>
#include <mutex>

namespace {

// `loaded` means a search has begun, not that it succeeded: with `loaded` true and `key` empty,
// the failure itself is remembered. `place` is set only together with a key.
struct KeyState {
    std::mutex mutex;
    bool loaded = false;
    std::optional<InstallKey::Bytes> key;
    std::optional<InstallKey::Place> place;
};

std::string hexOf(const InstallKey::Bytes& key)
{
    return NSDataHex::toHex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

std::optional<InstallKey::Bytes> fromHex(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    // 32 bytes make 64 digits, so the 65 characters `fileKey` writes pass once the newline is
    // trimmed. The fixed length also keeps the copy below within the array.
    if (text.size() != InstallKey::kBytes * 2)
        return std::nullopt;
    auto bytes = NSDataHex::fromHex(text);
    if (!bytes)
        return std::nullopt;
    InstallKey::Bytes key {};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

std::optional<InstallKey::Bytes> madeKey()
{
    InstallKey::Bytes key {};
    const CryptoCalls* crypto = CryptoCalls::load();
    // RAND_bytes answers 1 only on success; on anything else the zeroed array must not pass for a
    // key.
    if (!crypto || crypto->RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    return key;
}

void note(const std::string& message)
{
    os::Environment::current().log().warning("install key: " + message);
}

// The key of the file, made and written when there is none (or none
// readable).
std::optional<InstallKey::Bytes> fileKey(const std::string& path)
{
    if (auto text = os::file::read(path)) {
        if (auto key = fromHex(*text))
            return key;
        note("the key file is damaged; a new key is made and stored credentials are forgotten");
    }
    auto key = madeKey();
    // A new key is handed out only once it is on disk, since values enciphered under an unsaved
    // key could not be read in the next run.
    if (!key || !os::file::writeAtomically(path, hexOf(*key) + "\n", 0600)) {
        note("no key can be kept; credentials are not stored");
        return std::nullopt;
    }
    return key;
}

} // namespace

std::string InstallKey::filePath()
{
    const std::string folder = os::Environment::current().paths().config();
    return folder.empty() ? std::string() : folder + "/install-key";
}

void InstallKey::reloadForTesting()
{
    auto state = os::Environment::current().singleton<KeyState>();
    std::lock_guard lock(state->mutex);
    state->loaded = false;
    state->key.reset();
    state->place.reset();
}

std::optional<InstallKey::Place> InstallKey::place()
{
    auto state = os::Environment::current().singleton<KeyState>();
    std::lock_guard lock(state->mutex);
    return state->place;
}

std::optional<InstallKey::Bytes> InstallKey::key()
{
    auto state = os::Environment::current().singleton<KeyState>();
    std::lock_guard lock(state->mutex);
    if (state->loaded)
        return state->key;
    // Set before the search, so a failed one is not repeated, with its store timeout, on each
    // call.
    state->loaded = true;
    const std::string folder = os::Environment::current().paths().config();
    if (folder.empty())
        return std::nullopt;
    const std::string path = folder + "/install-key";

    if (AppSettings::current().useSecretService) {
        std::string text;
        switch (DesktopSecretStore::lookup(folder, text, kSecretServiceTimeoutMs)) {
        case DesktopSecretStore::Answer::Found:
            if (auto key = fromHex(text)) {
                state->key = key;
                state->place = Place::SecretService;
                return key;
            }
            note("the secret store holds a damaged key; the file is used");
            break;
        case DesktopSecretStore::Answer::Missing: {
            // A key an earlier run kept in the file moves to the secret
            // store; otherwise a new one is made there.
            auto text = os::file::read(path);
            // A damaged file gives no key here rather than a new one, so control reaches
            // `fileKey`, which logs the damage and replaces the file.
            auto key = text ? fromHex(*text) : madeKey();
            if (key && DesktopSecretStore::store(folder, hexOf(*key), kSecretServiceTimeoutMs)) {
                // The file goes only after the store has accepted the key, so a refused store
                // leaves the old copy in place.
                if (text)
                    std::remove(path.c_str());
                state->key = key;
                state->place = Place::SecretService;
                return key;
            }
            break;
        }
        case DesktopSecretStore::Answer::Unavailable:
            break;
        }
    }
    // Reached with the store disabled, unavailable, damaged or refusing. A new key the store
    // refused is dropped, and `fileKey` makes its own.
    state->key = fileKey(path);
    if (state->key)
        state->place = Place::File;
    return state->key;
}
