#include "CurlCalls.h"

#include "platform/media/MediaModule.h"

#include <mutex>

const CurlCalls* CurlCalls::load(std::string* error)
{
    auto* calls = static_cast<const CurlCalls*>(media::MediaModule::calls("curl", sizeof(CurlCalls), error));
    // libcurl's process-wide set-up runs once, before any of its handles.
    static std::once_flag once;
    if (calls)
        std::call_once(once, [calls] { calls->curl_global_init(CURL_GLOBAL_DEFAULT); });
    return calls;
}
