#pragma once

#include <memory>
#include <mutex>
#include <string>

// The identity of this installation and of the running client, as every
// request carries it: user agent, partner id, version name and code, the
// signed-in user id and the install id issued by the activation reply.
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

private:
    std::mutex mutex_;
    std::string userId_;
    std::string guid_;
};
