#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace services {

// The phone's photo album on the desktop: a folder under the data folder
// ("Photos" in documents) that saved pictures go into as PNG files. Saving
// runs on the environment's background queue; the completion comes on the
// main run loop.
class PhotoAlbum : public std::enable_shared_from_this<PhotoAlbum> {
public:
    // The error text is empty on success.
    using Completion = std::function<void(bool saved, const std::string& error)>;

    static std::shared_ptr<PhotoAlbum> shared();

    PhotoAlbum();
    const std::string& folder() const { return folder_; }
    // Where later pictures go (tests, a chosen album folder).
    void setFolder(std::string folder) { folder_ = std::move(folder); }

    void saveImage(ui::ImagePtr image, Completion completion);
    // The files saved in this run, oldest first.
    std::vector<std::string> savedFiles() const;

private:
    std::string folder_;
    mutable std::mutex savedMutex_;
    std::vector<std::string> saved_;
    unsigned counter_ = 0;
};

} // namespace services
