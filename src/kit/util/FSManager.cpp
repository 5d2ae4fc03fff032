#include "FSManager.h"

#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/parser/DataJson.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The folder exists (made when absent, with its parents, 0700).
std::optional<std::string> folder(const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        os::file::makeDirectories(path, 0700);
    if (fs::is_directory(path, ec))
        return path;
    return std::nullopt;
}

std::string resourcePath(const std::string& name)
{
    return os::Environment::current().paths().resources() + "/" + name;
}

FSManager::Date fromTimespec(const struct statx_timestamp& t)
{
    auto since = std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    return FSManager::Date(std::chrono::duration_cast<FSManager::Date::duration>(since));
}

std::optional<struct statx> statPath(const std::string& path, unsigned mask)
{
    struct statx st { };
    if (path.empty() || statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &st) != 0)
        return std::nullopt;
    return st;
}

} // namespace

std::optional<std::string> FSManager::getDataFolder(const std::string& subFolder)
{
    auto data = folder(os::Environment::current().paths().caches() + "/" + APP_DB_FOLDER_NAME());
    if (!data || subFolder.empty())
        return data;
    return folder(*data + "/" + subFolder);
}

std::optional<std::string> FSManager::getCachesFolderPath(const std::string& name)
{
    return folder(os::Environment::current().paths().caches() + "/" + name);
}

std::optional<std::string> FSManager::getCoreDBFullPath()
{
    auto core = folder(os::Environment::current().paths().documents() + "/" + APP_COREDATA_FOLDER_NAME());
    if (!core)
        return std::nullopt;
    return *core + "/" + APP_DB_CORE_NAME();
}

std::optional<std::string> FSManager::getDbFullPath(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name == APP_DB_CORE_NAME())
        return getCoreDBFullPath();
    auto data = getDataFolder();
    if (!data)
        return std::nullopt;
    return *data + "/" + name;
}

bool FSManager::isFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool FSManager::isDir(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FSManager::isWriteable(const std::string& path)
{
    return isFile(path) && access(path.c_str(), W_OK) == 0;
}

bool FSManager::isResourceFile(const std::string& name)
{
    if (name.empty())
        return false;
    std::string path = resourcePath(name);
    std::error_code ec;
    return fs::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0;
}

std::optional<std::string> FSManager::getResourceFullPath(const std::string& name)
{
    if (!isResourceFile(name))
        return std::nullopt;
    return resourcePath(name);
}

std::uint64_t FSManager::getFileSize(const std::string& path)
{
    auto st = statPath(path, STATX_SIZE);
    return st ? st->stx_size : 0;
}

std::uint64_t FSManager::getDirSize(const std::string& path)
{
    if (path.empty() || !isDir(path))
        return 0;
    std::uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        total += getFileSize(it->path().string());
    return total;
}

std::optional<std::string> FSManager::stringFromResource(const std::string& name)
{
    auto bytes = dataFromResource(name);
    if (!bytes || !os::isValidUtf8(*bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> FSManager::dataFromResource(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    return os::file::read(resourcePath(name));
}

DataItemPtr FSManager::dictFromPath(const std::string& path)
{
    auto bytes = path.empty() ? std::nullopt : os::file::read(path);
    if (!bytes)
        return nullptr;
    if (auto archived = DataItem::fromData(*bytes))
        return archived;
    auto json = DataItem::create();
    if (!DataJson::parseObjectInto(*bytes, *json))
        return nullptr;
    return json;
}

std::optional<FSManager::Date> FSManager::fileModifyDate(const std::string& path)
{
    auto st = statPath(path, STATX_MTIME);
    if (!st)
        return std::nullopt;
    return fromTimespec(st->stx_mtime);
}

std::optional<FSManager::Date> FSManager::fileCreateDate(const std::string& path)
{
    auto st = statPath(path, STATX_BTIME | STATX_MTIME);
    if (!st)
        return std::nullopt;
    // Some file systems keep no birth time; the modification time stands in.
    return fromTimespec((st->stx_mask & STATX_BTIME) ? st->stx_btime : st->stx_mtime);
}

bool FSManager::deleteFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

void FSManager::deleteAllFilesFromPath(const std::string& path)
{
    if (!isDir(path))
        return;
    std::error_code ec;
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    for (const auto& entry : entries) {
        std::error_code ignored;
        fs::remove_all(entry, ignored);
    }
}

bool FSManager::moveEntries(const std::string& source, const std::string& name)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (auto it = fs::directory_iterator(source, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(*it);
    if (entries.empty())
        return true;
    auto target = getCachesFolderPath(name);
    if (!target)
        return false;
    for (const auto& entry : entries) {
        std::string entryName = entry.path().filename().string();
        std::string destination = *target + "/" + entryName;
        if (entry.is_directory(ec)) {
            if (!moveEntries(entry.path().string(), name + "/" + entryName))
                return false;
            continue;
        }
        // Both hold the file: the caches copy stays, the documents copy goes
        // with the folder.
        if (isFile(destination))
            continue;
        fs::rename(entry.path(), destination, ec);
        if (ec)
            return false;
    }
    return true;
}

bool FSManager::moveFolderFromDocumentsToCaches(const std::string& name)
{
    if (name.empty())
        return false;
    std::string source = os::Environment::current().paths().documents() + "/" + name;
    if (!isDir(source))
        return true;
    if (!moveEntries(source, name))
        return false;
    deleteAllFilesFromPath(source);
    std::error_code ec;
    return fs::remove(source, ec) && !ec;
}
