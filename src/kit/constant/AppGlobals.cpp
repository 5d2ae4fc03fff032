/*
 * Gives the rest of the program function-style access to the current application settings. Calls
 * look up the current settings object anew and keep no copy, so a changed setting shows at the
 * next call. Plain values are passed through, the domains are obtained from a settings method, and
 * the specific debug switches are combined with the general one.
 */
#include "AppGlobals.h"

#include "AppSettings.h"

// Returns a reference into the settings object, as the other reference-returning accessors here
// do. Copy the string to keep a value that must survive later changes.
const std::string& APP_PRODUCT_NAME()
{
    return AppSettings::current().APP_PRODUCT_NAME;
}

// Returned by value, so the caller owns the string and later changes to the settings do not touch
// it.
std::string APP_API_DOMAIN()
{
    return AppSettings::current().apiDomain();
}

const std::string& APP_API_PREFIX()
{
    return AppSettings::current().APP_API_PREFIX;
}

const std::string& APP_API_SUFFIX()
{
    return AppSettings::current().APP_API_SUFFIX;
}

// Asks for the same domain as APP_API_DOMAIN, so shared addresses can differ from the others just
// by their own prefix and suffix.
std::string APP_SHARED_API_DOMAIN()
{
    return AppSettings::current().apiDomain();
}

const std::string& APP_SHARED_API_PREFIX()
{
    return AppSettings::current().APP_SHARED_API_PREFIX;
}

const std::string& APP_SHARED_API_SUFFIX()
{
    return AppSettings::current().APP_SHARED_API_SUFFIX;
}

unsigned APP_CONNECT_TIMEOUT_SECONDS()
{
    return AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS;
}

unsigned APP_VERSION_CHECK_INTERVAL()
{
    return AppSettings::current().APP_VERSION_CHECK_INTERVAL;
}

const std::string& APP_DB_FOLDER_NAME()
{
    return AppSettings::current().APP_DB_FOLDER_NAME;
}

const std::string& APP_COREDATA_FOLDER_NAME()
{
    return AppSettings::current().APP_COREDATA_FOLDER_NAME;
}

const std::string& APP_DB_CACHE_NAME()
{
    return AppSettings::current().APP_DB_CACHE_NAME;
}

const std::string& APP_DB_CORE_NAME()
{
    return AppSettings::current().APP_DB_CORE_NAME;
}

const std::string& APP_DB_DICT_NAME()
{
    return AppSettings::current().APP_DB_DICT_NAME;
}

const std::string& APP_PARTNER_CONFIG_PATH()
{
    return AppSettings::current().APP_PARTNER_CONFIG_PATH;
}

unsigned APP_LISTVIEW_DEFAULT_PAGESIZE()
{
    return AppSettings::current().APP_LISTVIEW_DEFAULT_PAGESIZE;
}

double APP_UI_TIPS_DISPLAY_SECONDS()
{
    return AppSettings::current().APP_UI_TIPS_DISPLAY_SECONDS;
}

double APP_UI_CELL_DEFAULT_HEIGHT()
{
    return AppSettings::current().APP_UI_CELL_DEFAULT_HEIGHT;
}

double APP_UI_CELL_FLAT_PADDING()
{
    return AppSettings::current().APP_UI_CELL_FLAT_PADDING;
}

double APP_UI_TABLE_PADDING()
{
    return AppSettings::current().APP_UI_TABLE_PADDING;
}

// The general debug switch; while it is off, the print switches below answer false whatever their
// own settings say.
bool APP_DEBUG_ENABLED()
{
    return AppSettings::current().APP_DEBUG_ENABLED;
}

bool APP_DEBUG_PRINT_REQUEST_URI()
{
    // One reference serves both tests, so the two flags come from the same settings object. With
    // the general switch off and this flag on, the result is false.
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_REQUEST_URI;
}

bool APP_DEBUG_PRINT_REQUEST_COUNT()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_REQUEST_COUNT;
}

bool APP_DEBUG_PRINT_DATAITEM_COUNT()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_DATAITEM_COUNT;
}

bool APP_DEBUG_PRINT_DATARESULT_COUNT()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_DATARESULT_COUNT;
}

bool APP_DEBUG_PRINT_DUMP()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_DUMP;
}

bool APP_DEBUG_PRINT_MISS_LAN()
{
    // The stored flag alone does not tell whether printing is on; ask through this function to
    // have the general switch counted in.
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_MISS_LAN;
}

bool APP_DEBUG_PRINT_CONTROLLERS_PATH()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_CONTROLLERS_PATH;
}

bool APP_DEBUG_PRINT_NETWORK_STATUS()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_NETWORK_STATUS;
}

bool APP_DEBUG_PRINT_NUM_OF_CELLS()
{
    // The general switch is tested first, so the flag itself is not read while debugging is off.
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_NUM_OF_CELLS;
}

bool APP_DEBUG_PRINT_DATA_TYPE_NAME()
{
    const auto& s = AppSettings::current();
    return s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_DATA_TYPE_NAME;
}

// Changes the current settings object in place. The accessors above return the new values from
// then on, while numbers and strings copied earlier keep the old ones, so call it before reading
// settings that are to be kept.
void changeDataSettingsByProductName()
{
    AppSettings::current().changeDataSettingsByProductName();
}
