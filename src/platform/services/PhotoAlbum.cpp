/*
 * Stores pictures and videos as files in a folder under the documents directory, lists them
 * together with the pictures of a user folder, and produces thumbnails and full images. File and
 * image work goes to work queues, and results are posted back to the run loop, where the
 * completions run. Saving and listing answer with an error unless the status is Authorized, which
 * requestAuthorization settles. Queued jobs hold copies and weak or shared references instead of
 * the album itself, so it may be destroyed before they end. The list of saved files and the
 * thumbnail cache each have their own mutex.
 */
#include "PhotoAlbum.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/JpegOrientation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace services {

namespace {

// The dot stays in the result: "A.JPG" gives ".jpg", and a name without an extension gives "".
// Taking unsigned char keeps std::tolower defined for bytes above 0x7f.
std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Judges by the extension alone and never opens the file. No value means that the file is left out
// of listings and cannot be looked up by id.
std::optional<PhotoAlbum::Kind> kindOf(const std::filesystem::path& path)
{
    std::string ext = lowerExtension(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg")
        return PhotoAlbum::Kind::Photo;
    if (ext == ".mp4" || ext == ".mov" || ext == ".m4v")
        return PhotoAlbum::Kind::Video;
    return std::nullopt;
}

// An id names a file directly inside the album, nothing else.
bool isPlainName(const std::string& id)
{
    // A slash or ".." would let the joined path leave the folder. A std::string can also hold a
    // NUL, at which a C file call would cut the name short.
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos
        && id.find('\0') == std::string::npos;
}

const char* kNoAccess = "No access to the photo album";

} // namespace

std::shared_ptr<PhotoAlbum> PhotoAlbum::shared()
{
    return os::Environment::current().singleton<PhotoAlbum>();
}

PhotoAlbum::PhotoAlbum()
    : folder_((std::filesystem::path(os::Environment::current().paths().documents()) / "Photos").string())
    , userFolder_(os::Environment::current().paths().userPictures())
    , thumbnailQueue_(std::make_shared<os::WorkQueue>())
{
}

PhotoAlbum::~PhotoAlbum() = default;

void PhotoAlbum::requestAuthorization(std::function<void(Authorization)> handler)
{
    // Only the first request takes over answer_; later ones repeat the settled status, even if
    // answer_ has changed since.
    if (authorization_ == Authorization::NotDetermined)
        authorization_ = answer_;
    auto status = authorization_;
    os::Environment::current().runLoop().post([handler = std::move(handler), status] {
        if (handler)
            handler(status);
    });
}

std::string PhotoAlbum::newName(const char* extension)
{
    // Zero-padded, so the album's name order is the order of the saves.
    char name[64];
    // A wall time of 1700000000 with counter 1 and "png" gives "IMG_01700000000_00001.png". The
    // counter separates names made at the same time value; the remainder keeps it to five digits,
    // so it returns to 00000 after 99999.
    std::snprintf(name, sizeof name, "IMG_%011lld_%05u.%s",
        static_cast<long long>(os::Environment::current().runLoop().wallTime()), ++counter_ % 100000, extension);
    return name;
}

void PhotoAlbum::saveImage(ui::ImagePtr image, Completion completion)
{
    // The jobs below capture this loop by reference, so it must outlive the queued work.
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    // Every outcome leaves through here. The path is added to saved_ before the completion runs,
    // and the lock is released in between, so a completion can call savedFiles and find the new
    // file. If the album is gone, the completion still runs and only the recording is skipped.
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
    if (authorization_ != Authorization::Authorized) {
        finish(false, kNoAccess, {});
        return;
    }
    // The name is made here and not in the job, because newName changes counter_ without a lock.
    std::string path = (std::filesystem::path(folder_) / newName("png")).string();
    std::string folder = folder_;
    os::WorkQueue::global()->async([image, folder, path, finish] {
        auto bytes = image->pngData();
        if (!bytes) {
            finish(false, "The picture could not be encoded", {});
            return;
        }
        // The folder has to exist before the file can be written, so the order matters. The modes
        // give access to the owner alone.
        if (!os::file::makeDirectories(folder, 0700) || !os::file::writeAtomically(path, *bytes, 0600)) {
            finish(false, "The album could not be written", {});
            return;
        }
        finish(true, {}, path);
    });
}

// An empty id means failure: nothing is recorded and the completion gets the error text. Otherwise
// the id is the file name inside folder_, and its full path joins saved_ before the completion is
// called.
void PhotoAlbum::finishWrite(WriteCompletion completion, std::string id, std::string error)
{
    auto weak = os::weakSelf(this);
    std::string path = id.empty() ? std::string() : (std::filesystem::path(folder_) / id).string();
    os::Environment::current().runLoop().post([weak, completion, id, error, path] {
        if (auto self = weak.lock(); self && !id.empty()) {
            std::lock_guard lock(self->savedMutex_);
            self->saved_.push_back(path);
        }
        if (completion)
            completion(id, error);
    });
}

void PhotoAlbum::writeImage(ui::ImagePtr image, WriteCompletion completion)
{
    // When both the picture and the access are missing, the missing picture is the error reported.
    if (!image || authorization_ != Authorization::Authorized) {
        finishWrite(std::move(completion), {}, image ? kNoAccess : "No picture to save");
        return;
    }
    std::string name = newName("jpg");
    std::string folder = folder_;
    auto weak = os::weakSelf(this);
    auto& loop = os::Environment::current().runLoop();
    os::WorkQueue::global()->async([image, name, folder, weak, completion, &loop] {
        // Stays empty on success; the posted step below turns that into the id. The pixels are
        // encoded as Up and the picture's orientation is then written into the JPEG, so the turn
        // is recorded once.
        std::string error;
        // The stored pixels with their orientation, as a camera writes them.
        auto bytes = image->withOrientation(ui::Image::Orientation::Up)->jpegData(0.92);
        if (!bytes)
            error = "The picture could not be encoded";
        else if (!os::file::makeDirectories(folder, 0700)
            || !os::file::writeAtomically((std::filesystem::path(folder) / name).string(),
                media::jpegWithOrientation(*bytes, image->orientation()), 0600))
            error = "The album could not be written";
        // finishWrite posts again, so the completion runs from a second loop callback. If the
        // album is gone by now, the completion gets an error even though the file may already be
        // on disk.
        loop.post([weak, completion, name, error] {
            if (auto self = weak.lock())
                self->finishWrite(completion, error.empty() ? name : std::string(), error);
            else if (completion)
                completion({}, "The album is gone");
        });
    });
}

void PhotoAlbum::writeVideo(const std::string& path, WriteCompletion completion)
{
    if (authorization_ != Authorization::Authorized) {
        finishWrite(std::move(completion), {}, kNoAccess);
        return;
    }
    std::string ext = lowerExtension(path);
    // A source without a known video extension is named as mp4, because kindOf would otherwise
    // leave the copy out of listings: "clip.avi" is stored under an .mp4 name. The bytes are
    // copied unchanged.
    if (!kindOf(path) || *kindOf(path) != Kind::Video)
        ext = ".mp4";
    // Skips the leading dot, since newName writes its own. The extension cannot be empty at this
    // point.
    std::string name = newName(ext.c_str() + 1);
    std::string folder = folder_;
    auto weak = os::weakSelf(this);
    auto& loop = os::Environment::current().runLoop();
    os::WorkQueue::global()->async([path, name, folder, weak, completion, &loop] {
        std::string error;
        // The whole video is held in memory until it has been written.
        auto bytes = os::file::read(path);
        if (!bytes)
            error = "The video could not be read";
        else if (!os::file::makeDirectories(folder, 0700)
            || !os::file::writeAtomically((std::filesystem::path(folder) / name).string(), *bytes, 0600))
            error = "The album could not be written";
        loop.post([weak, completion, name, error] {
            if (auto self = weak.lock())
                self->finishWrite(completion, error.empty() ? name : std::string(), error);
            else if (completion)
                completion({}, "The album is gone");
        });
    });
}

std::vector<std::string> PhotoAlbum::savedFiles() const
{
    // The caller gets a copy taken under the lock, which later saves do not alter.
    std::lock_guard lock(savedMutex_);
    return saved_;
}

void PhotoAlbum::enumerateAssets(AssetsCompletion completion)
{
    auto& loop = os::Environment::current().runLoop();
    if (authorization_ != Authorization::Authorized) {
        loop.post([completion] {
            if (completion)
                completion(std::nullopt, kNoAccess);
        });
        return;
    }
    std::string folder = folder_;
    // If both settings name the same folder, the user part is dropped; otherwise its pictures
    // would be listed twice.
    std::string userFolder = userFolder_ == folder_ ? std::string() : userFolder_;
    os::WorkQueue::global()->async([folder, userFolder, completion, &loop] {
        std::vector<Asset> assets;
        std::error_code ec;
        // A folder that does not exist yet gives an empty list, not an error.
        if (std::filesystem::exists(folder, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
                if (auto kind = kindOf(entry.path()); kind && entry.is_regular_file(ec))
                    assets.push_back({ entry.path().filename().string(), *kind, entry.path().string() });
        }
        // Directory iteration has no set order; this sort is what puts the oldest saves first.
        std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.id < b.id; });
        const bool failed = bool(ec);
        // The user's folder is theirs: only its pictures, and a folder that
        // cannot be read leaves the album's own assets shown.
        std::vector<Asset> users;
        std::error_code userError;
        if (!userFolder.empty() && std::filesystem::is_directory(userFolder, userError)) {
            for (const auto& entry : std::filesystem::directory_iterator(userFolder, userError)) {
                std::error_code kindError;
                if (kindOf(entry.path()) == Kind::Photo && entry.is_regular_file(kindError))
                    users.push_back(
                        { kUserPrefix + entry.path().filename().string(), Kind::Photo, entry.path().string() });
            }
        }
        std::sort(users.begin(), users.end(), [](const Asset& a, const Asset& b) { return a.id < b.id; });
        // The two lists are sorted apart and then joined, so the user's pictures follow the
        // album's own whatever their names.
        assets.insert(assets.end(), users.begin(), users.end());
        loop.post([completion, assets = std::move(assets), failed] {
            if (!completion)
                return;
            if (failed)
                completion(std::nullopt, "The album could not be read");
            else
                completion(assets, {});
        });
    });
}

// Undoes the id scheme of enumerateAssets: an id with kUserPrefix points into the user folder, any
// other into the album. The prefix is cut off before the name is checked. The file is looked up on
// disk at each call, so an id whose file has since been removed gives no asset.
std::optional<PhotoAlbum::Asset> PhotoAlbum::assetForId(const std::string& id) const
{
    const bool users = id.rfind(kUserPrefix, 0) == 0;
    const std::string name = users ? id.substr(std::string_view(kUserPrefix).size()) : id;
    if (!isPlainName(name) || (users && userFolder_.empty()))
        return std::nullopt;
    auto path = std::filesystem::path(users ? userFolder_ : folder_) / name;
    auto kind = kindOf(path);
    // Keeps to the rule of the listing, which takes no videos from the user folder.
    if (users && kind != Kind::Photo)
        return std::nullopt;
    std::error_code ec;
    if (!kind || !std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return Asset { id, *kind, path.string() };
}

// Goes by the first bytes, not the extension: the eight-byte PNG signature, or the FF D8 FF that
// opens a JPEG. The count read is checked too, so a shorter file cannot match on bytes it does not
// have.
bool PhotoAlbum::isPictureFile(const std::string& path)
{
    unsigned char head[8] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static constexpr unsigned char kPng[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (got == sizeof head && std::equal(head, head + 8, kPng))
        return true;
    return got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
}

// Reads and decodes on the calling thread, which is why thumbnail and fullImage call it from
// queued jobs. A video or an unreadable file gives null, and that null reaches their completions.
ui::ImagePtr PhotoAlbum::readFullImage(const Asset& asset)
{
    if (asset.kind != Kind::Photo)
        return nullptr;
    auto bytes = os::file::read(asset.path);
    if (!bytes)
        return nullptr;
    return media::decodeWithOrientation(*bytes);
}

ui::ImagePtr PhotoAlbum::makeThumbnail(const ui::ImagePtr& picture)
{
    if (!picture)
        return nullptr;
    // Drawn upright, covering the square.
    auto canvas = ui::ImageCanvas::create({ double(kThumbnailPixels), double(kThumbnailPixels) }, 1, true);
    if (!canvas)
        return nullptr;
    // The four sideways orientations swap the sides: a picture stored as 4000 by 3000 with Right
    // is shown as 3000 by 4000. Without the swap the factor below would be worked out for the
    // wrong shape.
    ui::Size shown = picture->size();
    auto o = picture->orientation();
    if (o == ui::Image::Orientation::Left || o == ui::Image::Orientation::Right
        || o == ui::Image::Orientation::LeftMirrored || o == ui::Image::Orientation::RightMirrored)
        shown = { shown.height, shown.width };
    double side = kThumbnailPixels;
    // The larger ratio makes the shorter side fill the square. For a side of 200, a 400 by 300
    // picture gets max(0.5, 0.667), is drawn about 267 by 200 and starts at x = -33, so the
    // overhang is cut equally left and right.
    double factor = std::max(side / shown.width, side / shown.height);
    ui::Size drawn { shown.width * factor, shown.height * factor };
    canvas->drawImage(*picture, { (side - drawn.width) / 2, (side - drawn.height) / 2, drawn.width, drawn.height });
    return canvas->image();
}

void PhotoAlbum::thumbnail(const Asset& asset, ImageCompletion completion)
{
    // A cached picture is posted as well, so the completion arrives through the run loop in either
    // case.
    if (auto cached = cachedThumbnail(asset.id)) {
        os::Environment::current().runLoop().post([completion, cached] {
            if (completion)
                completion(cached);
        });
        return;
    }
    auto& loop = os::Environment::current().runLoop();
    // The job shares ownership of the cache, so it can store its result even after the album is
    // gone. Two requests made before the first is done both do the work, and the later result
    // replaces the earlier.
    thumbnailQueue_->async([asset, cache = thumbnails_, completion, &loop] {
        auto made = makeThumbnail(readFullImage(asset));
        // A failure is not cached, so the next request tries the file again.
        if (made) {
            std::lock_guard lock(cache->mutex);
            cache->made[asset.id] = made;
        }
        loop.post([completion, made] {
            if (completion)
                completion(made);
        });
    });
}

ui::ImagePtr PhotoAlbum::cachedThumbnail(const std::string& assetId) const
{
    // Queue jobs write this map from other threads, so even a lookup needs the lock. Null means
    // that no thumbnail has been made so far.
    std::lock_guard lock(thumbnails_->mutex);
    auto it = thumbnails_->made.find(assetId);
    return it == thumbnails_->made.end() ? nullptr : it->second;
}

// Nothing is cached here: each call reads and decodes the file again.
void PhotoAlbum::fullImage(const Asset& asset, ImageCompletion completion)
{
    auto& loop = os::Environment::current().runLoop();
    os::WorkQueue::global()->async([asset, completion, &loop] {
        auto image = readFullImage(asset);
        loop.post([completion, image] {
            if (completion)
                completion(image);
        });
    });
}

// Waits for the queued work only. The results are posted to the run loop, so completions may still
// be pending when this returns. The global queue is not the album's own, so other work on it is
// waited for too.
void PhotoAlbum::waitUntilIdle()
{
    thumbnailQueue_->waitUntilIdle();
    os::WorkQueue::global()->waitUntilIdle();
}

} // namespace services
