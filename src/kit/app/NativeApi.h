#pragma once

#include "kit/net/DataSilentConnection.h"
#include "kit/net/DataSilentLoader.h"

#include <string>

// The kit's own calls to the shared service: the activation report, the
// version check and the crash report upload.
class NativeApi {
public:
    // The paths of these calls, shared with the stand-in service.
    static constexpr const char* kTrackActivePath = "util/trackActive";
    static constexpr const char* kCheckVersionPath = "util/checkVersion";
    static constexpr const char* kCrashReportPath = "util/track_client_active.php";

    static DataSilentLoaderPtr trackActive(const std::string& formData, DataSilentLoader::Callback callback);
    static DataSilentLoaderPtr checkVersion(const std::string& formData, DataSilentLoader::Callback callback);
    // Sent with the user agent "<product>-ios-crash"; the reply bytes go to `onSuccess`.
    static DataSilentConnection::Ptr util_send_crash_report(const std::string& formData,
        DataSilentConnection::ErrorCallBack onError, DataSilentConnection::SuccessCallBack onSuccess);

private:
    static DataSilentLoaderPtr post(
        const std::string& path, const std::string& formData, DataSilentLoader::Callback callback);
};
