/*
 * Turns a failed request into text for the user in two steps: the error's domain and code select a
 * string-table key, then the shared tables are asked for that key's text. Where either step finds
 * nothing, the error's own description is shown instead.
 */
#include "NetErrorText.h"

#include "HttpTransfer.h"

#include "kit/constant/LibStrings.h"

#include <string_view>

namespace {

struct Entry {
    long code;
    const char* key;
};

// The loader's failures (its error domain, negative codes) by key.
constexpr Entry kTransportKeys[] = {
    { -1001, "net_error_timed_out" },
    { -1002, "net_error_unsupported_url" },
    { -1003, "net_error_host_not_found" },
    { -1004, "net_error_cannot_connect" },
    { -1005, "net_error_connection_lost" },
    { -1007, "net_error_too_many_redirects" },
    { -1017, "net_error_cannot_parse_response" },
    { -1100, "net_error_file_not_found" },
    { -1103, "net_error_too_large" },
    { -1200, "net_error_secure_connection_failed" },
    { -1, "net_error_other" },
};

constexpr const char* kStatusKey = "net_error_http_status__int";

} // namespace

std::string NetErrorText::keyForError(const HttpError& error)
{
    if (error.domain == "NSURLErrorDomain") {
        for (const Entry& entry : kTransportKeys) {
            if (entry.code == error.code)
                return entry.key;
        }
        // A loader code without a row ends here with no key; the -1 row matches only the code -1
        // and is no catch-all.
        return {};
    }
    return error.code >= 400 ? kStatusKey : std::string();
}

std::string NetErrorText::forError(const HttpError& error)
{
    const std::string key = keyForError(error);
    if (key.empty())
        return error.localizedDescription;
    // Asked without a default: the key itself comes back when no table has it.
    std::string text = LibStrings::sharedLibStrings()->lanForKey(key, "");
    if (text.empty() || text == key)
        return error.localizedDescription;
    if (key == kStatusKey) {
        // Only the first "%d" is filled: "Status %d" with code 404 becomes "Status 404". A text
        // without it is shown unchanged.
        if (auto at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(error.code));
    }
    return text;
}
