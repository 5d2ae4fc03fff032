/*
 * Stores the edition's product name in the shared settings before deriving the dependent names;
 * single settings pass straight through.
 */
#include "AppConfig.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"

void AppConfig::setupEnv()
{
    AppSettings::current().APP_PRODUCT_NAME = kProductName;
    changeDataSettingsByProductName();
}

bool AppConfig::set(std::string_view name, const std::string& value)
{
    return AppSettings::current().set(name, value);
}
