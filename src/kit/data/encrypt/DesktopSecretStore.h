#pragma once

#include <optional>
#include <string>

// The desktop's secret store (the Secret Service on the session bus), for
// one secret per install, filed under the install's config folder. Every
// call gives up after `timeoutMs`, and none is tried without a session bus,
// so a desktop without a secret store costs nothing.
namespace DesktopSecretStore {

// A session bus is there to ask (its address is set, or its socket exists).
bool sessionBusAvailable();

enum class Answer { Found, Missing, Unavailable };
// The secret filed under `folder`: Found (and `secret` set), Missing (the
// store answered and holds none) or Unavailable (no store answered in time).
Answer lookup(const std::string& folder, std::string& secret, int timeoutMs);
// Files `secret` under `folder`; NO when no store took it in time.
bool store(const std::string& folder, const std::string& secret, int timeoutMs);

} // namespace DesktopSecretStore
