/*
 * Builds the set of folder paths the app works with, either from the desktop's environment
 * variables or below one given root, and hands them out as strings. Building a set creates nothing
 * on disk: the getters for documents, caches, config and temporary files make their folder on each
 * call before returning it. The desktop variant also reads the user's folder settings to find the
 * pictures folder, which stays a plain path.
 */
#include "Paths.h"

#include "FileUtil.h"

#include <cstdlib>
#include <fstream>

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
    // A variable set to an empty string counts as unset, so the fallbacks below apply to both.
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
    Paths paths(data + "/" + appName, cache + "/" + appName, tmp + "/" + appName, resources, config + "/" + appName);
    paths.setUserPictures(desktopPicturesFolder());
    return paths;
}

std::string Paths::desktopPicturesFolder()
{
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && *v ? v : "";
    };
    const std::string home = env("HOME");
    if (home.empty())
        return {};
    std::string config = env("XDG_CONFIG_HOME");
    // A relative value is ignored here, so the settings file is not looked up from the working
    // directory.
    if (config.empty() || config[0] != '/')
        config = home + "/.config";
    // Lines of the form XDG_PICTURES_DIR="$HOME/Pictures" or an absolute
    // path in quotes; anything else is not the setting.
    std::string folder = home + "/Pictures";
    std::ifstream dirs(config + "/user-dirs.dirs");
    // Later lines override earlier ones; a line skipped below leaves the folder found so far.
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The size test keeps out a line that ends right after the key, where the last character
        // is the opening quote and not a closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // $HOME must be the whole value or be followed by a slash: "$HOME/Pics" with home /home/u
        // gives /home/u/Pics, while "$HOMEX/Pics" falls to the next test and is skipped.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        // Escapes are not decoded, so a value holding a backslash is passed over.
        if (value.find('\\') != std::string::npos)
            continue;
        // Trailing slashes go from both sides before the comparison, so "$HOME/" still counts as
        // the home folder; a lone "/" is kept.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        std::string bareHome = home;
        while (bareHome.size() > 1 && bareHome.back() == '/')
            bareHome.pop_back();
        folder = value == bareHome ? std::string() : value;
    }
    return folder;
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
    // An empty path means no config folder was named, so there is nothing to create.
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
