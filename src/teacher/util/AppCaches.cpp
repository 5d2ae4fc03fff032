#include "AppCaches.h"

#include "kit/db/AppCoreInfo.h"
#include "kit/external/WebImageManager.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/NamedImages.h"
#include "shared/view/ChatVoiceMessageButton.h"
#include "shared/view/LittleVideoView.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr double kClearDelaySeconds = 0.05;

// The picture downloader's first; then folders of plain cache files. The
// decoded copies of the package's pictures are made again as they are drawn.
std::array<std::string, 4> cacheFolders()
{
    return { WebImageManager::sharedManager()->cacheFolder(), ChatVoiceMessageButton::voiceFolder(),
        LittleVideoView::videoFolder(),
        os::Environment::current().singleton<ui::NamedImages>()->decodedCopiesFolder() };
}

// Bytes of the regular files below `folder`; links are not followed.
std::int64_t folderBytes(const std::string& folder)
{
    std::error_code error;
    std::int64_t total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        if (!it->is_symlink(entryError) && it->is_regular_file(entryError))
            total += std::int64_t(it->file_size(entryError));
    }
    return total;
}

// Removes the cache files directly inside `folder`, as the picture cache
// clears itself: only regular files, links are not followed; what else lies
// there is not the cache's and stays. False when a file could not be removed.
bool removeCacheFiles(const std::string& folder)
{
    bool removed = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (entry.is_symlink(entryError) || !entry.is_regular_file(entryError))
            continue;
        if (!std::filesystem::remove(entry.path(), entryError) && entryError)
            removed = false;
    }
    return removed && !error;
}

} // namespace

std::int64_t AppCaches::size()
{
    std::int64_t total = AppCoreInfo::getDbCacheSize();
    for (const auto& folder : cacheFolders())
        if (!folder.empty())
            total += folderBytes(folder);
    return total;
}

bool AppCaches::clear()
{
    AppCoreInfo::clearDbCacheData();
    const auto folders = cacheFolders();
    WebImageManager::sharedManager()->clearDisk();
    bool removed = true;
    for (std::size_t i = 1; i < folders.size(); ++i)
        if (!folders[i].empty())
            removed = removeCacheFiles(folders[i]) && removed;
    // Clearing the databases and the pictures reports nothing itself: what is
    // left tells whether it worked.
    return removed && size() == 0;
}

bool AppCaches::clearShowingOutcome()
{
    const bool cleared = clear();
    if (!cleared)
        os::Environment::current().log().error("settings: the caches could not be cleared completely");
    Tips::showTipsAutoHidden(cleared ? kClearedTip : kClearFailedTip);
    return cleared;
}

void AppCaches::confirmClearing(std::function<void()> clearing)
{
    Tips::showConfirm("确定要清空缓存吗？", [clearing = std::move(clearing)] {
        Tips::showTips("处理中...");
        os::Environment::current().runLoop().schedule(kClearDelaySeconds, clearing);
    });
}
