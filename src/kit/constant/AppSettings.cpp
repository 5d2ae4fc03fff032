/*
 * Fills and reads the configuration object of an environment. Text flags go unchecked into string
 * fields through a table of member pointers, while the three numeric flags are parsed first and
 * leave their field alone when refused. The API host and the https test are worked out from the
 * fields on each call; only the packaged partner id is cached, under a mutex. Setting the product
 * name through set() changes that field alone, so changeDataSettingsByProductName() must run
 * afterwards for the database and folder names to follow.
 */
#include "AppSettings.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Strips white space at both ends and keeps it inside; text of nothing but white space gives "".
std::string trimmed(const std::string& text)
{
    const char* ws = " \t\r\n\v\f";
    auto begin = text.find_first_not_of(ws);
    if (begin == std::string::npos)
        return {};
    auto end = text.find_last_not_of(ws);
    // end is the index of the last kept character, hence the + 1: "  ab\n" has begin 2 and end 3,
    // so 2 characters stay.
    return text.substr(begin, end - begin + 1);
}

using Field = std::string AppSettings::*;

constexpr std::string_view kDbBusyTimeoutSetting = "db-busy-timeout-ms";

// Whole bytes only; a value that is not a positive number changes nothing.
bool setByteCount(const std::string& value, std::size_t& field)
{
    // The 15-digit limit keeps std::stoull from throwing on overflow, and the digit test refuses
    // the signs and leading blanks it would accept.
    if (value.empty() || value.size() > 15
        || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    auto bytes = std::stoull(value);
    if (bytes == 0)
        return false;
    field = static_cast<std::size_t>(bytes);
    return true;
}

const std::vector<std::pair<std::string_view, Field>>& textSettings()
{
    // Built once, on first use. A new text setting needs only an entry here: set() and
    // settingNames() both walk this table, in this order.
    static const std::vector<std::pair<std::string_view, Field>> table = {
        { "product-name", &AppSettings::APP_PRODUCT_NAME },
        { "api-base", &AppSettings::apiBase },
        { "push-path", &AppSettings::pushPath },
        { "web-host", &AppSettings::webHost },
        { "weekly-plan-host", &AppSettings::weeklyPlanHost },
        { "service-phone", &AppSettings::servicePhone },
        { "partner-id", &AppSettings::partnerIdOverride },
        { "version-name", &AppSettings::versionName },
        { "container-key-text", &AppSettings::containerKeyText },
        { "activation-data-salt", &AppSettings::activationDataSalt },
        { "activation-token-salt", &AppSettings::activationTokenSalt },
        { "push-check-join", &AppSettings::pushCheckJoin },
        { "push-check-suffix", &AppSettings::pushCheckSuffix },
        { "local-cipher-key", &AppSettings::localCipherKey },
        { "local-cipher-vector", &AppSettings::localCipherVector },
        { "wechat-app-id", &AppSettings::wechatAppId },
        { "parent-wechat-app-id", &AppSettings::parentWechatAppId },
        { "qq-app-id", &AppSettings::qqAppId },
        { "analytics-app-key", &AppSettings::analyticsAppKey },
        { "push-app-id", &AppSettings::pushAppId },
        { "push-app-key", &AppSettings::pushAppKey },
        { "store-page", &AppSettings::storePage },
        { "parent-store-page", &AppSettings::parentStorePage },
        { "url-schemes", &AppSettings::appURLSchemes },
    };
    return table;
}

} // namespace

AppSettings& AppSettings::current()
{
    return *os::Environment::current().singleton<AppSettings>();
}

std::string AppSettings::apiDomain() const
{
    std::string_view rest = apiBase;
    auto scheme = rest.find("://");
    if (scheme != std::string_view::npos)
        rest.remove_prefix(scheme + 3);
    // A port stays in the result: "h:81/x" is cut at index 4 and gives "h:81".
    auto end = rest.find_first_of("/?#");
    if (end != std::string_view::npos)
        rest = rest.substr(0, end);
    return std::string(rest);
}

bool AppSettings::apiUsesHttps() const
{
    if (apiBase.size() < 8)
        return false;
    std::string scheme = apiBase.substr(0, 8);
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}

std::string AppSettings::partnerId() const
{
    if (!partnerIdOverride.empty())
        return partnerIdOverride;
    // The package file does not change while the app runs: read it once.
    std::lock_guard lock(partnerMutex_);
    // An empty file is cached as "" and counts as read. The failures below cache nothing, so the
    // next call tries again.
    if (partnerFromPackage_)
        return *partnerFromPackage_;
    if (!os::Environment::exists())
        return {};
    const std::string& resources = os::Environment::current().paths().resources();
    if (resources.empty())
        return {};
    auto text = os::file::read(resources + "/" + APP_PARTNER_CONFIG_PATH);
    if (!text)
        return {};
    partnerFromPackage_ = trimmed(*text);
    return *partnerFromPackage_;
}

void AppSettings::changeDataSettingsByProductName()
{
    const std::string& name = APP_PRODUCT_NAME;
    // The field defaults already carry the "app" prefix. Returning before the flag is set lets a
    // later call with another name still derive.
    if (name.empty() || name == "app")
        return;
    if (dataSettingsChanged_) {
        if (APP_DEBUG_ENABLED && os::Environment::exists())
            os::Environment::current().log().debug("", "Data settings has been changed!");
        return;
    }
    // From here on the names are fixed; a later change of the product name no longer moves the
    // databases. "demo" gives "demo_client_data" and "demo_cache_data.db".
    dataSettingsChanged_ = true;
    APP_DB_FOLDER_NAME = name + "_client_data";
    APP_COREDATA_FOLDER_NAME = name + "_core_data";
    APP_DB_CACHE_NAME = name + "_cache_data.db";
    APP_DB_CORE_NAME = name + "_core_data.db";
    APP_DB_DICT_NAME = name + "_dict_data.db";
}

bool AppSettings::set(std::string_view name, const std::string& value)
{
    // Also answers false for a known name whose number is refused, not just for an unknown name.
    if (name == "reply-body-cap")
        return setByteCount(value, replyBodyCap);
    if (name == "picture-body-cap")
        return setByteCount(value, pictureBodyCap);
    for (const auto& [settingName, field] : textSettings()) {
        if (settingName == name) {
            this->*field = value;
            return true;
        }
    }
    if (name == kDbBusyTimeoutSetting) {
        int milliseconds = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), milliseconds);
        // The end check refuses trailing text such as "100ms", and ec reports an empty or
        // overflowing value. Zero is allowed here, unlike in the byte caps.
        if (ec != std::errc() || end != value.data() + value.size() || milliseconds < 0)
            return false;
        dbBusyTimeoutMs = milliseconds;
        return true;
    }
    return false;
}

std::vector<std::string> AppSettings::settingNames()
{
    std::vector<std::string> names;
    for (const auto& entry : textSettings())
        names.emplace_back(entry.first);
    // The numeric settings are not in the table, so each one that set() handles must be added here
    // by hand.
    names.emplace_back("reply-body-cap");
    names.emplace_back("picture-body-cap");
    names.emplace_back(kDbBusyTimeoutSetting);
    return names;
}
