#pragma once

#include "DebugSwitch.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kit's configuration: the configuration globals (`APP_PRODUCT_NAME`, the
// API paths, database and folder names, list and interface constants, debug
// switches) and the settings the service and the edition decide (API base
// with its scheme, web hosts, partner id, version, shared key texts and salts,
// the local cipher key, app ids).
//
// One instance per environment:
//     AppSettings& s = AppSettings::current();
// Readers use the accessor functions of kit/constant/AppGlobals.h
// (`APP_PRODUCT_NAME()`, `APP_API_DOMAIN()`, ...) or the fields below. The
// edition's start-up (`AppConfig` `setupEnv`) writes the fields, sets
// `APP_PRODUCT_NAME` and calls `changeDataSettingsByProductName()`; command-line
// flags go through `set(name, value)`. Tests start with the defaults because
// every test builds a fresh environment. After start-up nothing writes them.
class AppSettings {
public:
    // The instance of the current os::Environment.
    static AppSettings& current();

    // --- Configuration globals -------------------------------------------
    std::string APP_PRODUCT_NAME = "app";
    std::string APP_API_PREFIX = "/1/";
    std::string APP_API_SUFFIX = ".do";
    std::string APP_SHARED_API_PREFIX = "/1/";
    std::string APP_SHARED_API_SUFFIX = ".do";
    unsigned APP_CONNECT_TIMEOUT_SECONDS = 50;
    unsigned APP_VERSION_CHECK_INTERVAL = 600;
    std::string APP_DB_FOLDER_NAME = "app_client_data";
    std::string APP_COREDATA_FOLDER_NAME = "app_core_data";
    std::string APP_DB_CACHE_NAME = "app_cache_data.db";
    std::string APP_DB_CORE_NAME = "app_core_data.db";
    std::string APP_DB_DICT_NAME = "app_dict_data.db";
    std::string APP_PARTNER_CONFIG_PATH = "Config/client.sign";
    unsigned APP_LISTVIEW_DEFAULT_PAGESIZE = 10;
    double APP_UI_TIPS_DISPLAY_SECONDS = 1.5;
    double APP_UI_CELL_DEFAULT_HEIGHT = 44.0;
    double APP_UI_CELL_FLAT_PADDING = 10.0;
    double APP_UI_TABLE_PADDING = 10.0;

    // Debug switches: all off, and nothing in the app turns them on.
    DebugSwitch APP_DEBUG_ENABLED = false;
    DebugSwitch APP_DEBUG_PRINT_REQUEST_URI = false;
    DebugSwitch APP_DEBUG_PRINT_REQUEST_COUNT = false;
    DebugSwitch APP_DEBUG_PRINT_DATAITEM_COUNT = false;
    DebugSwitch APP_DEBUG_PRINT_DATARESULT_COUNT = false;
    DebugSwitch APP_DEBUG_PRINT_DUMP = false;
    DebugSwitch APP_DEBUG_PRINT_MISS_LAN = false;
    DebugSwitch APP_DEBUG_PRINT_CONTROLLERS_PATH = false;
    DebugSwitch APP_DEBUG_PRINT_NETWORK_STATUS = false;
    DebugSwitch APP_DEBUG_PRINT_NUM_OF_CELLS = false;
    DebugSwitch APP_DEBUG_PRINT_DATA_TYPE_NAME = false;

    // --- Settings (flag names in brackets) --------------------------------
    // [api-base] Scheme and host (and port) of the application API and of the
    // shared service API. `APP_API_DOMAIN` is its host part.
    std::string apiBase = "https://api.quillmere.example";
    // [push-path] Path under `apiBase` of the service's push stream, which
    // the app holds open while a user is signed in; empty: none (a service
    // without one, or a scripted service in tests).
    std::string pushPath = "/push/connect";
    // [web-host], [weekly-plan-host]
    std::string webHost = "https://www.quillmere.example";
    std::string weeklyPlanHost = "https://plan.quillmere.example";
    // [service-phone] The customer service telephone of the settings and
    // about pages.
    std::string servicePhone = "400-820-6600";
    // [partner-id] Empty: the trimmed text of the package file
    // `APP_PARTNER_CONFIG_PATH` (see partnerId()).
    std::string partnerIdOverride;
    // [version-name]
    std::string versionName = "1.0.0";
    // [container-key-text] The 8-character text inside the reply container key.
    std::string containerKeyText = "Qm#box08";
    // [activation-data-salt] (13 characters), [activation-token-salt] (11).
    std::string activationDataSalt = "qm-datacheck1";
    std::string activationTokenSalt = "qm-tokenchk";
    // [push-check-join], [push-check-suffix] (3 letters): the check value of
    // a push id is md5(md5(UUID + join + value) + suffix).
    std::string pushCheckJoin = "|qm|";
    std::string pushCheckSuffix = "qmp";
    // [local-cipher-key] Key text of the local credential cipher (its first
    // 13 bytes, a zero byte and zero filling make the 24-byte key).
    std::string localCipherKey = "7-92.385816-5";
    // [local-cipher-vector] Its vector: the first 8 bytes of this text.
    // Credentials are written under the install's own key (InstallKey); this
    // key and vector only read values an older install wrote, once.
    std::string localCipherVector = "Tam Qurelvotikaxin bemplor Yo Nustrafeg eWA Zyp";
    // The install's credential key is kept in the desktop's secret store
    // (the Secret Service) when one answers on the session bus. Set by the
    // app's desktop run; a run under one root folder (tests, --data-dir)
    // keeps it in a file of its config folder.
    bool useSecretService = false;
    // [wechat-app-id], [qq-app-id], [analytics-app-key], [push-app-id], [push-app-key]
    std::string wechatAppId = "wx-quillmere-placeholder";
    // [parent-wechat-app-id] The WeChat id of the parents' edition.
    std::string parentWechatAppId = "wx-quillmere-parent-placeholder";
    std::string qqAppId = "qq-quillmere-placeholder";
    std::string analyticsAppKey = "analytics-quillmere-placeholder";
    std::string pushAppId = "push-quillmere-placeholder";
    std::string pushAppKey = "push-key-quillmere-placeholder";
    // [store-page], [parent-store-page] The rating pages in the package store
    // of this edition and of the parents' edition.
    std::string storePage = "https://apps.quillmere.example/teacher";
    std::string parentStorePage = "https://apps.quillmere.example/parent";
    // [url-schemes] The package's own action-address schemes, separated by
    // "," (the kit's "orvapp" always comes first and is not listed here).
    std::string appURLSchemes = "quillmere";
    // [reply-body-cap] Bytes an API reply body may take, as received and
    // again once an encrypted container is opened (the inflate cap of the
    // container still holds beneath it). A reply past it stops at once.
    std::size_t replyBodyCap = 16u * 1024 * 1024;
    // [picture-body-cap] Bytes a downloaded picture may take; a picture past
    // it stops at once and fails as a reply past the reply cap does.
    std::size_t pictureBodyCap = 20u * 1024 * 1024;
    // [db-busy-timeout-ms] How long a statement of the kit's databases waits
    // for a lock another connection holds before it fails.
    int dbBusyTimeoutMs = 10000;

    // --- Derived values ----------------------------------------------------
    // Host (with ":port" when given) of `apiBase`; "" when it has none.
    std::string apiDomain() const;
    // YES when `apiBase` uses https.
    bool apiUsesHttps() const;
    // `partnerIdOverride`, else the trimmed text of the package file, else "".
    std::string partnerId() const;

    // Derives the database and folder names from `APP_PRODUCT_NAME` once:
    // nothing happens while the name is "" or "app", or after the first
    // derivation.
    void changeDataSettingsByProductName();

    // Sets a setting by its flag name ("api-base", "product-name", ...);
    // NO for an unknown name. Used by command-line flags.
    bool set(std::string_view name, const std::string& value);
    // The flag names `set` knows.
    static std::vector<std::string> settingNames();

private:
    bool dataSettingsChanged_ = false;
    mutable std::mutex partnerMutex_;
    mutable std::optional<std::string> partnerFromPackage_;
};
