#include "Paths.h"

#include "FileUtil.h"

#include <cstdlib>

namespace os {

Paths::Paths(
    std::string documents, std::string caches, std::string temporary, std::string resources, std::string config)
    : documents_(std::move(documents))
    , caches_(std::move(caches))
    , temporary_(std::move(temporary))
    , resources_(std::move(resources))
    , config_(std::move(config))
{
}

Paths Paths::desktop(const std::string& appName, const std::string& resources)
{
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && *v ? v : "";
    };
    std::string home = env("HOME");
    if (home.empty())
        home = "/tmp";
    std::string data = env("XDG_DATA_HOME");
    if (data.empty())
        data = home + "/.local/share";
    std::string cache = env("XDG_CACHE_HOME");
    if (cache.empty())
        cache = home + "/.cache";
    std::string tmp = env("TMPDIR");
    if (tmp.empty())
        tmp = "/tmp";
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    return Paths(data + "/" + appName, cache + "/" + appName, tmp + "/" + appName, resources, config + "/" + appName);
}

Paths Paths::underRoot(const std::string& root, const std::string& resources)
{
    return Paths(root + "/Documents", root + "/Caches", root + "/tmp", resources, root + "/Config");
}

std::string Paths::documents() const
{
    file::makeDirectories(documents_);
    return documents_;
}

std::string Paths::caches() const
{
    file::makeDirectories(caches_);
    return caches_;
}

std::string Paths::config() const
{
    if (!config_.empty())
        file::makeDirectories(config_);
    return config_;
}

std::string Paths::temporary() const
{
    file::makeDirectories(temporary_);
    return temporary_;
}

} // namespace os
