#pragma once

#include "kit/net/DataSilentConnection.h"
#include "kit/net/DataSilentLoader.h"

#include <string>

// The kit's own calls to the shared service: the activation report, the
// version check and the crash report upload.
class NativeApi {
public:
    static DataSilentLoaderPtr trackActive(const std::string& formData, DataSilentLoader::Callback callback);
    static DataSilentLoaderPtr checkVersion(const std::string& formData, DataSilentLoader::Callback callback);
    // Sent with the user agent "<product>-ios-crash"; the reply bytes go to `onSuccess`.
    static DataSilentConnection::Ptr util_send_crash_report(const std::string& formData,
        DataSilentConnection::ErrorCallBack onError, DataSilentConnection::SuccessCallBack onSuccess);

private:
    static DataSilentLoaderPtr post(const std::string& path, const std::string& formData, DataSilentLoader::Callback callback);
};
