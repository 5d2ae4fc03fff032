#pragma once

#include <string>

// Who is calling the service, as every request carries it: the user agent,
// the partner id, the version name and code, the signed-in user id and the
// install id issued by the activation reply. The transport reads it here
// (the reply container reads the partner id from the settings, as this
// does); the application's utilities forward to it.
class ClientIdentity {
public:
    // "<product>-iphone-client".
    static std::string userAgent();
    // "<product>-iphone-<version name>".
    static std::string clientName();
    // The partner id of the package ("" when it has none), trimmed.
    static std::string partnerInfo();
    static std::string versionName();
    // The version name without dots as a number, times 10 with fewer than
    // two dots; 100 without a version name ("2.3" 230, "2.3.1" 231).
    static int versionCode();
    static int versionCodeOf(const std::string& versionName);

    static void setUserId(const std::string& userId);
    static std::string userId();
    // The install id: only a text of exactly 32 characters is taken; it is
    // kept in the core database across runs.
    static void setGUID(const std::string& guid);
    // "" while none is known.
    static std::string guid();

    // The network activity indicator, shown while any request runs: each
    // request asks once when it starts and gives it back once when it ends.
    // Both count at once on the main thread; from another thread they are
    // queued to it.
    static void showNetworkIndicator();
    static void hiddenNetworkIndicator();
    static int networkActivityCount();
};
