#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ui {
class Window;
}

// The application's utilities: the identity of the running client (kept by
// `ClientIdentity`, which the transport reads), push settings, the network
// activity indicator, the window overlays are shown in and package resources.
// Class operations work on the one instance of the environment.
class AppUtil {
public:
    static std::shared_ptr<AppUtil> sharedAppUtil();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppUtil() { }

    // "%@-iphone-client" with the product name.
    static std::string getUserAgent();
    // "%@-iphone-%@" with the product name and the version name.
    static std::string getClientName();
    // The partner id of the package ("" when it has none).
    static std::string getPartnerInfo();
    static std::string getVersionNameFromBundle();
    static std::string getVersionName() { return getVersionNameFromBundle(); }
    // The version name without dots as a number, times 10 with fewer than
    // two dots; 100 without a version name ("2.3" 230, "2.3.1" 231).
    static int getVersionCode();
    static int versionCodeOf(const std::string& versionName);

    static void setUserId(const std::string& userId);
    static std::string getUserId();
    // The install id: only a text of exactly 32 characters is taken.
    static void setGUID(const std::string& guid);
    // "" while none is known.
    static std::string getGUID();

    // The push device token (hex): stored in the core database, kept in memory.
    static void saveApplePushHexToken(const std::string& token);
    static std::string getApplePushHexToken();
    // Push switches under "STORE_CORE_CLIENT_VERSION_INFO".
    static void setPushStatus(bool on);
    static bool getPushStatus();
    static bool hasSetPushStatus();
    static void setPushStartTime(int hour);
    static int getPushStartTime();
    static void setPushEndTime(int hour);
    static int getPushEndTime();

    // The network activity indicator, counted: shown while any operation asks for it.
    static void showNetworkIndicator();
    static void hiddenNetworkIndicator();
    static int networkActivityCount();

    // The window overlays are shown in.
    static std::shared_ptr<ui::Window> getWindow();

    // The full path of a package resource, nullopt for an empty name or a missing file.
    static std::optional<std::string> getResourceFullPath(const std::string& name);
    static std::optional<std::string> getAppExecutablePath();
    static std::optional<double> getResourceModifyDate(const std::string& name);
    static std::optional<double> getResourceCreateDate(const std::string& name);
    static std::uint64_t getResourceFileSize(const std::string& name);

private:
    std::mutex mutex_;
    std::string pushToken_;
};
