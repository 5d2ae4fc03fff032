#pragma once

#include <functional>
#include <optional>
#include <string>

// Builds the full request address of a server operation ("recipe/saveRecipeMsg")
// and tells whether an address belongs to the service.
//
//   DataHttpUri::buildAppFullURL("recipe/saveRecipeMsg", AppSettings::current().apiUsesHttps())
//   -> http(s)://HOST/1/recipe/saveRecipeMsg.do?productname=..&partner=..&uuid=..&version=..[&userId=..][&guid=..]
//
// A path that already starts with "http://" or "https://" passes unchanged.
// Every value of the common query is percent-encoded (plain ids are unchanged).
class DataHttpUri {
public:
    // Address kinds: 1 the application API, any other the shared service API.
    static constexpr int kAppApi = 1;
    static constexpr int kSharedApi = 2;

    // "" for an empty path.
    static std::string buildFullURL(const std::string& path, bool buildHttpsUrl, int buildUrlType);
    static std::string buildAppFullURL(const std::string& path, bool buildHttpsUrl)
    {
        return buildFullURL(path, buildHttpsUrl, kAppApi);
    }
    static std::string buildSharedFullURL(const std::string& path, bool buildHttpsUrl)
    {
        return buildFullURL(path, buildHttpsUrl, kSharedApi);
    }
    // The same address when it parses as a URL, else nullopt.
    static std::optional<std::string> buildFullURI(const std::string& path, bool buildHttpsUri, int buildUriType);
    static std::optional<std::string> buildAppFullURI(const std::string& path, bool buildHttpsUri)
    {
        return buildFullURI(path, buildHttpsUri, kAppApi);
    }
    static std::optional<std::string> buildSharedFullURI(const std::string& path, bool buildHttpsUri)
    {
        return buildFullURI(path, buildHttpsUri, kSharedApi);
    }

    // The host of an http(s) address, lower-cased; nullopt when it has a
    // port, a user part or other characters than word characters, "-" and ".".
    static std::optional<std::string> domainForURL(const std::string& url);
    // The registrable part of a host ("api.example.com" gives "example.com").
    static std::optional<std::string> rootDomain(const std::string& host);
    // YES when the root of `domain` equals the root of the address's host.
    static bool matchDomain(const std::string& domain, const std::string& url);
    // YES for the service's own hosts and the trusted domains it declared.
    // A service host set with a port trusts that host and port only.
    static bool isTrustedUrl(const std::string& url);

    // The trusted-domain text (domains joined by ":") that the activation
    // reply declares; the activation report installs its source here.
    static void setTrustedDomainsSource(std::function<std::string()> source);
};
