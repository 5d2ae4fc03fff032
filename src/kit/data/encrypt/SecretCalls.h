#pragma once

// The desktop's secret store through libsecret, as the secret module
// (kit/modules/SecretModule.cpp) hands it over. libsecret brings GIO and
// libgcrypt with it; the module loads at the first look into the store,
// which a run without a session bus never makes.

#include <cstddef>
#include <string>

struct SecretCalls {
    std::size_t size = sizeof(SecretCalls);
    // As DesktopSecretStore's: 0 found (and `secret` set), 1 missing, 2 no
    // store answered within `timeoutMs`.
    int (*lookup)(const std::string& folder, std::string& secret, int timeoutMs) = nullptr;
    bool (*store)(const std::string& folder, const std::string& secret, int timeoutMs) = nullptr;

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const SecretCalls* load(std::string* error = nullptr);
};

// The module's one entry point.
extern "C" const void* quillmere_secret_calls();
