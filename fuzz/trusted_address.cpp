// Addresses come from the server, from web pages and from redirects: the
// host, root domain and trust tests read any text without crashing, and
// trust is given only to a plain http(s) address of a trusted host. The
// input is "declared domains\naddress".
#include "FuzzEnvironment.h"
#include "kit/constant/AppSettings.h"
#include "kit/net/DataHttpUri.h"
#include "kit/view/UIWebViewEx.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool startsWithWebScheme(const std::string& url, bool anyCase)
{
    std::string head = url.substr(0, 8);
    if (anyCase)
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = [] {
        fuzz_support::environment();
        AppSettings::current().apiBase = "http://127.0.0.1:8765";
        return true;
    }();
    (void)ready;
    std::string input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    std::string declared = newline == std::string::npos ? std::string() : input.substr(0, newline);
    std::string url = newline == std::string::npos ? input : input.substr(newline + 1);
    DataHttpUri::setTrustedDomainsSource([declared] { return declared; });

    if (auto host = DataHttpUri::domainForURL(url)) {
        if (host->empty() || host->find_first_of(":/@\\?#") != std::string::npos)
            __builtin_trap();
        (void)DataHttpUri::rootDomain(*host);
    }
    (void)DataHttpUri::rootDomain(url);
    if (DataHttpUri::isTrustedUrl(url) && !startsWithWebScheme(url, false))
        __builtin_trap();
    if (UIWebViewEx::isTrustedPageURL(url) && !startsWithWebScheme(url, true))
        __builtin_trap();
    // The declared domains never make the stand-in's port trusted on another port.
    if (url.rfind("http://127.0.0.1:", 0) == 0 && url.rfind("http://127.0.0.1:8765", 0) != 0
        && declared.find("127.0.0.1") == std::string::npos && DataHttpUri::isTrustedUrl(url))
        __builtin_trap();
    return 0;
}
