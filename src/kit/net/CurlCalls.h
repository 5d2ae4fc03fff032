#pragma once

// libcurl's functions, as the curl module (kit/modules/CurlModule.cpp) hands
// them over. libcurl brings its TLS, Kerberos, LDAP, SSH and HTTP/2
// libraries with it, which the first page never needs: the module loads at
// the first transfer (or the first address checked by libcurl's parser).

#include <curl/curl.h>

#include <cstddef>
#include <string>

// The functions the app calls, each a member of the table under its own name.
#define QM_CURL_CALLS(X)                                                                                               \
    X(curl_easy_cleanup)                                                                                               \
    X(curl_easy_getinfo)                                                                                               \
    X(curl_easy_init)                                                                                                  \
    X(curl_easy_reset)                                                                                                 \
    X(curl_easy_setopt)                                                                                                \
    X(curl_easy_strerror)                                                                                              \
    X(curl_global_init)                                                                                                \
    X(curl_mime_addpart)                                                                                               \
    X(curl_mime_data)                                                                                                  \
    X(curl_mime_filedata)                                                                                              \
    X(curl_mime_filename)                                                                                              \
    X(curl_mime_free)                                                                                                  \
    X(curl_mime_init)                                                                                                  \
    X(curl_mime_name)                                                                                                  \
    X(curl_mime_type)                                                                                                  \
    X(curl_multi_add_handle)                                                                                           \
    X(curl_multi_cleanup)                                                                                              \
    X(curl_multi_info_read)                                                                                            \
    X(curl_multi_init)                                                                                                 \
    X(curl_multi_remove_handle)                                                                                        \
    X(curl_multi_setopt)                                                                                               \
    X(curl_multi_socket_action)                                                                                        \
    X(curl_slist_append)                                                                                               \
    X(curl_slist_free_all)                                                                                             \
    X(curl_url)                                                                                                        \
    X(curl_url_cleanup)                                                                                                \
    X(curl_url_set)

struct CurlCalls {
    std::size_t size = sizeof(CurlCalls);
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    QM_CURL_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded (and libcurl initialised) at the first
    // call; nullptr with the reason in `error` when the module cannot load.
    static const CurlCalls* load(std::string* error = nullptr);
};

// The module's one entry point.
extern "C" const void* quillmere_curl_calls();
