#pragma once

#include "kit/data/model/DataValue.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The kit's file-system operations: where the data folders and database
// files lie, tests and sizes of files and folders, package resources,
// deletes. Failures show only in the result (nullopt, NO or 0). Folders the
// kit makes are private to the user (0700).
class FSManager {
public:
    using Date = std::chrono::system_clock::time_point;

    // <caches>/APP_DB_FOLDER_NAME[/sub], created when absent; nullopt when it
    // cannot be made or a file stands in its place.
    static std::optional<std::string> getDataFolder(const std::string& subFolder = {});
    static std::optional<std::string> getCachesFolderPath(const std::string& name);
    // <documents>/APP_COREDATA_FOLDER_NAME/APP_DB_CORE_NAME; the folder is made.
    static std::optional<std::string> getCoreDBFullPath();
    // The core database path for APP_DB_CORE_NAME, else the name in the data folder.
    static std::optional<std::string> getDbFullPath(const std::string& name);

    static bool isFile(const std::string& path);
    static bool isDir(const std::string& path);
    static bool isWriteable(const std::string& path);
    // A readable resource of the package (name with extension and sub-folder).
    static bool isResourceFile(const std::string& name);
    // The full path of a package resource, nullopt for an empty name or a missing file.
    static std::optional<std::string> getResourceFullPath(const std::string& name);
    static std::uint64_t getFileSize(const std::string& path);
    // The sizes of every item below the folder, folders included.
    static std::uint64_t getDirSize(const std::string& path);
    // The resource's text; nullopt when missing, unreadable or not UTF-8.
    static std::optional<std::string> stringFromResource(const std::string& name);
    static std::optional<std::string> dataFromResource(const std::string& name);
    // A record read from a file holding a JSON object or a record archive.
    static DataItemPtr dictFromPath(const std::string& path);
    static std::optional<Date> fileModifyDate(const std::string& path);
    static std::optional<Date> fileCreateDate(const std::string& path);
    // YES when nothing is left at the path.
    static bool deleteFile(const std::string& path);
    // Removes every item directly inside the folder; the folder stays.
    static void deleteAllFilesFromPath(const std::string& path);
    // Moves the folder of that name from the documents folder to the caches
    // folder. Where both hold a file of the same name the newer one is kept.
    static bool moveFolderFromDocumentsToCaches(const std::string& name);

private:
    static bool moveEntries(const std::string& source, const std::string& name);
};
