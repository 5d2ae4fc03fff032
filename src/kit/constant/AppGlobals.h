#pragma once

#include <string>

// Read access to the kit's configuration globals of the current environment
// (AppSettings::current()). Writing goes through AppSettings.

const std::string& APP_PRODUCT_NAME();
// Host of the application API: the host of the "api-base" setting.
std::string APP_API_DOMAIN();
const std::string& APP_API_PREFIX();
const std::string& APP_API_SUFFIX();
// Host of the shared service API: the same host as APP_API_DOMAIN.
std::string APP_SHARED_API_DOMAIN();
const std::string& APP_SHARED_API_PREFIX();
const std::string& APP_SHARED_API_SUFFIX();
unsigned APP_CONNECT_TIMEOUT_SECONDS();
unsigned APP_VERSION_CHECK_INTERVAL();
const std::string& APP_DB_FOLDER_NAME();
const std::string& APP_COREDATA_FOLDER_NAME();
const std::string& APP_DB_CACHE_NAME();
const std::string& APP_DB_CORE_NAME();
const std::string& APP_DB_DICT_NAME();
const std::string& APP_PARTNER_CONFIG_PATH();
unsigned APP_LISTVIEW_DEFAULT_PAGESIZE();
double APP_UI_TIPS_DISPLAY_SECONDS();
double APP_UI_CELL_DEFAULT_HEIGHT();
double APP_UI_CELL_FLAT_PADDING();
double APP_UI_TABLE_PADDING();

bool APP_DEBUG_ENABLED();
// Each of these is on only when it and APP_DEBUG_ENABLED are on.
bool APP_DEBUG_PRINT_REQUEST_URI();
bool APP_DEBUG_PRINT_REQUEST_COUNT();
bool APP_DEBUG_PRINT_DATAITEM_COUNT();
bool APP_DEBUG_PRINT_DATARESULT_COUNT();
bool APP_DEBUG_PRINT_DUMP();
bool APP_DEBUG_PRINT_MISS_LAN();
bool APP_DEBUG_PRINT_CONTROLLERS_PATH();
bool APP_DEBUG_PRINT_NETWORK_STATUS();
bool APP_DEBUG_PRINT_NUM_OF_CELLS();
bool APP_DEBUG_PRINT_DATA_TYPE_NAME();

// Derives the folder and database names from APP_PRODUCT_NAME, once.
void changeDataSettingsByProductName();
