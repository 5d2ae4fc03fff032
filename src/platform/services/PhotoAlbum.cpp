#include "PhotoAlbum.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WorkQueue.h"

#include <filesystem>

namespace services {

std::shared_ptr<PhotoAlbum> PhotoAlbum::shared()
{
    return os::Environment::current().singleton<PhotoAlbum>();
}

PhotoAlbum::PhotoAlbum()
    : folder_((std::filesystem::path(os::Environment::current().paths().documents()) / "Photos").string())
{
}

void PhotoAlbum::saveImage(ui::ImagePtr image, Completion completion)
{
    auto& loop = os::Environment::current().runLoop();
    std::weak_ptr<PhotoAlbum> weak = weak_from_this();
    auto finish = [&loop, weak, completion](bool saved, std::string error, std::string path) {
        loop.post([weak, completion, saved, error, path] {
            auto self = weak.lock();
            if (saved && self) {
                std::lock_guard lock(self->savedMutex_);
                self->saved_.push_back(path);
            }
            if (completion)
                completion(saved, error);
        });
    };
    if (!image) {
        finish(false, "No picture to save", {});
        return;
    }
    // Named in the order the saves were asked for, so a run never overwrites its own pictures.
    std::string name
        = "IMG_" + std::to_string(static_cast<long long>(loop.wallTime())) + "_" + std::to_string(++counter_) + ".png";
    std::string path = (std::filesystem::path(folder_) / name).string();
    std::string folder = folder_;
    os::WorkQueue::global()->async([image, folder, path, finish] {
        auto bytes = image->pngData();
        if (!bytes) {
            finish(false, "The picture could not be encoded", {});
            return;
        }
        if (!os::file::makeDirectories(folder, 0700) || !os::file::writeAtomically(path, *bytes, 0600)) {
            finish(false, "The album could not be written", {});
            return;
        }
        finish(true, {}, path);
    });
}

std::vector<std::string> PhotoAlbum::savedFiles() const
{
    std::lock_guard lock(savedMutex_);
    return saved_;
}

} // namespace services
