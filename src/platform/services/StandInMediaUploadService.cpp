/*
 * Stores uploads as files under the documents folder and reports the outcome through the caller's
 * notification. upload() records the request and works out its target and address at once, then
 * posts a job that reads the bytes, writes them and calls progress and success, or failure at the
 * first step that goes wrong. Names and asset addresses are checked against leaving their folders
 * before a file is touched.
 */
#include "StandInMediaUploadService.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"

#include <filesystem>

namespace services {

namespace {

// Shared by the caller and the posted job: the job reads the request from here and looks at the
// cancel flag once, when it starts.
class StandInTask final : public MediaUploadTask {
public:
    explicit StandInTask(MediaUploadRequest request)
        : request_(std::move(request))
    {
    }
    const MediaUploadRequest& request() const override { return request_; }
    void cancel() override { cancelled_ = true; }
    bool isCancelled() const override { return cancelled_; }

private:
    MediaUploadRequest request_;
    bool cancelled_ = false;
};

// A name part may not leave its folder.
bool isSafeSegment(const std::string& part)
{
    // A NUL is refused because system file calls would end the path there.
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos
        && part.find('\0') == std::string::npos;
}

bool isInside(const std::filesystem::path& path, const std::string& folder)
{
    std::error_code ec;
    auto base = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    auto rel = path.lexically_relative(base);
    // A path outside the base comes out with a leading "..": against /d/docs, /d/docs/a.png gives
    // "a.png" but /d/docs2/a.png gives "../docs2/a.png", which a plain prefix comparison would let
    // through. An empty result means no relative path exists.
    return !rel.empty() && *rel.begin() != "..";
}

// The local file behind an asset address, when it lies in the app's own folders.
std::string assetPath(const std::string& address)
{
    std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    if (path.empty() || path[0] != '/')
        return {};
    std::error_code ec;
    // Resolves links and ".." first, so the folder check sees where the path really leads.
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return {};
    auto& paths = os::Environment::current().paths();
    for (const auto& folder : { paths.documents(), paths.caches(), paths.temporary() })
        if (isInside(canonical, folder))
            return canonical.string();
    return {};
}

} // namespace

StandInMediaUploadService::StandInMediaUploadService(std::string deliveryBase)
    : deliveryBase_(std::move(deliveryBase))
{
    // Trailing slashes go because upload() puts its own before the name.
    while (!deliveryBase_.empty() && deliveryBase_.back() == '/')
        deliveryBase_.pop_back();
}

std::string StandInMediaUploadService::storagePath(const MediaUploadRequest& request) const
{
    std::string dir;
    std::string rest = request.directory;
    // Empty parts are dropped, so "/a//b/" becomes "/a/b"; one bad part makes the whole path
    // empty, which upload() reports as an invalid name.
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        if (part.empty())
            continue;
        if (!isSafeSegment(part))
            return {};
        dir += "/" + part;
    }
    if (!isSafeSegment(request.space) || !isSafeSegment(request.name))
        return {};
    return os::Environment::current().paths().documents() + "/media/" + request.space + dir + "/" + request.name;
}

std::shared_ptr<MediaUploadTask> StandInMediaUploadService::upload(
    const MediaUploadRequest& request, MediaUploadNotification notification)
{
    uploads_.push_back(request);
    auto task = std::make_shared<StandInTask>(request);
    // Worked out before posting because the job does not hold the service, which may be gone when
    // it runs.
    const std::string target = storagePath(request);
    const std::string url = deliveryBase_ + "/" + request.name;
    os::Environment::current().runLoop().post([task, target, url, n = std::move(notification)] {
        // A task cancelled before its turn ends without any callback.
        if (task->isCancelled())
            return;
        auto fail = [&](const std::string& text) {
            if (n.failure)
                n.failure(text);
        };
        const MediaUploadRequest& r = task->request();
        if (target.empty())
            return fail("invalid upload name");
        std::optional<std::string> bytes;
        switch (r.source) {
        case MediaUploadRequest::Source::File:
            bytes = r.filePath.empty() ? std::nullopt : os::file::read(r.filePath);
            break;
        case MediaUploadRequest::Source::Data:
            bytes = r.data;
            break;
        case MediaUploadRequest::Source::Asset:
            // A refused address leaves the bytes unset and ends in the same failure as an
            // unreadable file.
            if (auto path = assetPath(r.assetAddress); !path.empty())
                bytes = os::file::read(path);
            break;
        }
        if (!bytes)
            return fail("the file to upload cannot be read");
        const auto folder = std::filesystem::path(target).parent_path().string();
        if (!os::file::makeDirectories(folder) || !os::file::writeAtomically(target, *bytes))
            return fail("the uploaded file cannot be stored");
        // The bytes are stored in one go, so progress is told once, with the full size as both
        // numbers.
        if (n.progress)
            n.progress(bytes->size(), bytes->size());
        if (n.success)
            n.success(MediaUploadResult { r.name, r.directory, url, bytes->size() });
    });
    return task;
}

} // namespace services
