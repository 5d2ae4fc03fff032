#include "DataKey.h"

#include <mutex>
#include <unordered_set>

namespace {

// Keys longer than this, or past this many, are not shared: a hostile reply
// can fill the table, never grow it.
constexpr std::size_t kSharedKeyLength = 64;
constexpr std::size_t kSharedKeyCount = 8192;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view> {}(text); }
};

// The shared keys. Nodes never move and are never removed, so a key may
// point at its text from any thread without a lock; only adding takes one.
struct SharedKeys {
    std::mutex mutex;
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    const std::string empty;
};

SharedKeys& sharedKeys()
{
    // Never destroyed: records held by static objects may outlive any order.
    static SharedKeys* keys = new SharedKeys();
    return *keys;
}

const std::string* shared(std::string_view text)
{
    if (text.empty())
        return &sharedKeys().empty;
    if (text.size() > kSharedKeyLength)
        return nullptr;
    auto& keys = sharedKeys();
    std::lock_guard lock(keys.mutex);
    auto it = keys.texts.find(text);
    if (it != keys.texts.end())
        return &*it;
    if (keys.texts.size() >= kSharedKeyCount)
        return nullptr;
    return &*keys.texts.emplace(text).first;
}

} // namespace

std::uintptr_t DataKey::emptyBits() noexcept
{
    return reinterpret_cast<std::uintptr_t>(&sharedKeys().empty);
}

DataKey::DataKey() noexcept
    : bits_(emptyBits())
{
}

DataKey::DataKey(std::string_view text)
{
    if (auto known = shared(text))
        bits_ = reinterpret_cast<std::uintptr_t>(known);
    else
        bits_ = reinterpret_cast<std::uintptr_t>(new std::string(text)) | kOwned;
}

DataKey::DataKey(const DataKey& other)
    : bits_(other.bits_)
{
    if (owned())
        bits_ = reinterpret_cast<std::uintptr_t>(new std::string(other.str())) | kOwned;
}

DataKey& DataKey::operator=(const DataKey& other)
{
    if (this != &other)
        *this = DataKey(other);
    return *this;
}

DataKey& DataKey::operator=(DataKey&& other) noexcept
{
    if (this != &other) {
        if (owned())
            delete &str();
        bits_ = other.bits_;
        other.bits_ = emptyBits();
    }
    return *this;
}

DataKey::~DataKey()
{
    if (owned())
        delete &str();
}
