// The module that holds libcurl: the app reaches the library only through
// this table, so libcurl and the libraries it brings do not load at start.
#include "kit/net/CurlCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_curl_calls()
{
    static const CurlCalls calls = [] {
        CurlCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_CURL_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
