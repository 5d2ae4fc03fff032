#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

// The key of this install, which enciphers its stored credentials. Made at
// the first use from the system's random source and kept apart from the
// data folder: in the desktop's secret store where one answers (and the
// `useSecretService` setting allows it), else in a file only the user can
// read under the config folder. A data folder copied to another install
// therefore gives no credential back there. A lost key makes a new one: the
// values under the old key read as nothing (signed out).
class InstallKey {
public:
    static constexpr std::size_t kBytes = 32;
    using Bytes = std::array<unsigned char, kBytes>;
    // How long a call to the secret store may take before the file is used.
    static constexpr int kSecretServiceTimeoutMs = 1500;

    enum class Place { SecretService, File };

    // The key, found or made once per environment; none when it can be
    // neither found nor kept (no config folder, nothing writable).
    static std::optional<Bytes> key();
    // Where the key was found or kept; none before `key` or when it failed.
    static std::optional<Place> place();
    // The file that holds the key where no secret store keeps it.
    static std::string filePath();
    // The next `key` looks for the key again, as a new run of the app does.
    static void reloadForTesting();
};
