#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace os {
class WorkQueue;
}

namespace services {

// The phone's photo album on the desktop: a folder under the data folder
// ("Photos" in documents), and beside it the pictures of the user's own
// pictures folder (the desktop's, see os::Paths), which the album reads but
// never writes. The app's pictures and videos come first, in the order of
// their file names (saves are named so that this is the order they were
// saved in), then the user's pictures in name order. An asset's id is its
// file name (with kUserPrefix for the user's), so it stays the same across
// runs. Saving, reading and thumbnails run on background queues; every
// completion comes on the main run loop.
class PhotoAlbum : public std::enable_shared_from_this<PhotoAlbum> {
public:
    // The error text is empty on success.
    using Completion = std::function<void(bool saved, const std::string& error)>;

    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };
    enum class Kind { Photo, Video };
    struct Asset {
        std::string id;
        Kind kind = Kind::Photo;
        std::string path;
    };
    // `assetId` is empty when the write failed, with the reason in `error`.
    using WriteCompletion = std::function<void(const std::string& assetId, const std::string& error)>;
    using AssetsCompletion = std::function<void(std::optional<std::vector<Asset>> assets, const std::string& error)>;
    using ImageCompletion = std::function<void(ui::ImagePtr image)>;

    // Ids of the user's own pictures start with this.
    static constexpr const char* kUserPrefix = "user:";

    // Thumbnails are squares of this many pixels, cut from the picture's centre.
    static constexpr int kThumbnailPixels = 192;

    static std::shared_ptr<PhotoAlbum> shared();

    PhotoAlbum();
    ~PhotoAlbum();
    const std::string& folder() const { return folder_; }
    // Where later pictures go (tests, a chosen album folder).
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    // The user's pictures folder shown beside the album's own ("" for none).
    const std::string& userFolder() const { return userFolder_; }
    void setUserFolder(std::string folder) { userFolder_ = std::move(folder); }

    // Whether the file holds a picture the app can read, judged by its first
    // bytes as the decoders judge them (a PNG or JPEG signature), whatever
    // its name says.
    static bool isPictureFile(const std::string& path);

    // The user's permission; the desktop grants it. Reads and writes fail
    // while it is anything but Authorized.
    Authorization authorization() const { return authorization_; }
    void setAuthorization(Authorization status) { authorization_ = status; }
    // Asks when not determined (the answer set by `setAnswerToRequest`).
    void requestAuthorization(std::function<void(Authorization)> handler);
    void setAnswerToRequest(Authorization status) { answer_ = status; }

    // A PNG of the picture as shown (the photo viewer's save).
    void saveImage(ui::ImagePtr image, Completion completion);
    // A JPEG of the picture's stored pixels that keeps its orientation, and the
    // new asset's id.
    void writeImage(ui::ImagePtr image, WriteCompletion completion);
    // A copy of the video file.
    void writeVideo(const std::string& path, WriteCompletion completion);
    // The files saved in this run, oldest first.
    std::vector<std::string> savedFiles() const;

    // Every asset (both kinds), in album order.
    void enumerateAssets(AssetsCompletion completion);
    // The asset of an id now in the album (main thread, no reading of pictures).
    std::optional<Asset> assetForId(const std::string& id) const;

    // The asset's thumbnail, made on the thumbnail queue the first time and
    // kept for the rest of the run; null for a picture that cannot be read.
    void thumbnail(const Asset& asset, ImageCompletion completion);
    // The thumbnail when it has been made already.
    ui::ImagePtr cachedThumbnail(const std::string& assetId) const;
    // The full picture with its orientation (null when unreadable), read on a queue.
    void fullImage(const Asset& asset, ImageCompletion completion);
    // The same, read at once (for code already on a queue).
    static ui::ImagePtr readFullImage(const Asset& asset);
    static ui::ImagePtr makeThumbnail(const ui::ImagePtr& picture);

    // Blocks until the album's queues are idle (tests and benchmarks).
    void waitUntilIdle();

private:
    std::string newName(const char* extension);
    void finishWrite(WriteCompletion completion, std::string id, std::string error);

    std::string folder_;
    std::string userFolder_;
    Authorization authorization_ = Authorization::Authorized;
    Authorization answer_ = Authorization::Authorized;
    mutable std::mutex savedMutex_;
    std::vector<std::string> saved_;
    unsigned counter_ = 0;
    // The made thumbnails, shared with the thumbnail jobs: a job holds the
    // cache, never the album, so the album always ends on the thread that
    // lets it go, and its queue's end waits for a running job while the
    // loop the job posts to is still alive.
    struct ThumbnailCache {
        std::mutex mutex;
        std::map<std::string, ui::ImagePtr> made;
    };
    std::shared_ptr<ThumbnailCache> thumbnails_ = std::make_shared<ThumbnailCache>();
    std::shared_ptr<os::WorkQueue> thumbnailQueue_;
};

} // namespace services
