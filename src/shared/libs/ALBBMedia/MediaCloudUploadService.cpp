/*
 * Sends one file or block of data as a multipart POST and reports the outcome through the caller's
 * handlers. An upload fills the form fields, attaches the content, installs the callbacks and only
 * then sends. The task handed back is the caller's means of cancelling; while sending, it and the
 * request own each other, and either a cancel or the cloud's answer breaks that circle. Content
 * that cannot be attached still yields a task, with the failure posted to the run loop.
 */
#include "MediaCloudUploadService.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/MultiPartRequest.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "shared/api/ApiSession.h"

#include <filesystem>

namespace {

class CloudTask final : public services::MediaUploadTask {
public:
    explicit CloudTask(services::MediaUploadRequest request)
        : request_(std::move(request))
    {
    }
    const services::MediaUploadRequest& request() const override { return request_; }
    void cancel() override
    {
        // Set before the request is stopped, so a callback that still arrives finds the task
        // cancelled and stays silent.
        cancelled_ = true;
        // The exchange empties the member first, which makes a second cancel, or one after the
        // answer, do nothing to the request.
        if (auto sending = std::exchange(sending_, nullptr))
            sending->stopLoading();
    }
    bool isCancelled() const override { return cancelled_; }
    void setSending(std::shared_ptr<MultiPartRequest> sending) { sending_ = std::move(sending); }
    // Releases the request, whose result callback owns this task; otherwise the two would keep
    // each other alive.
    void finished() { sending_.reset(); }

private:
    services::MediaUploadRequest request_;
    std::shared_ptr<MultiPartRequest> sending_;
    bool cancelled_ = false;
};

// Expects `path` in canonical form, as only the folder is resolved here. Whole components are
// compared: against "/a/b", "/a/b/c" gives "c" and is inside, while "/a/bc" gives "../bc" and is
// not.
bool isInside(const std::filesystem::path& path, const std::string& folder)
{
    std::error_code ec;
    auto base = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    auto rel = path.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

// Told on a later turn of the loop, as a transfer's failure would be.
void failLater(const std::shared_ptr<CloudTask>& task, services::MediaUploadNotification notification, std::string text)
{
    os::Environment::current().runLoop().post([task, n = std::move(notification), text = std::move(text)] {
        if (!task->isCancelled() && n.failure)
            n.failure(text);
    });
}

} // namespace

MediaCloudUploadService::MediaCloudUploadService(std::string deliveryBase)
{
    // Trailing slashes go first, so "x/media//" becomes "x/media/upload".
    while (!deliveryBase.empty() && deliveryBase.back() == '/')
        deliveryBase.pop_back();
    uploadAddress_ = deliveryBase + "/upload";
}

std::string MediaCloudUploadService::assetPath(const std::string& address)
{
    std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    if (path.empty() || path[0] != '/')
        return {};
    std::error_code ec;
    // Symbolic links and ".." are resolved before the folder check, so a path is judged by where
    // it leads. The file need not exist for this, which is why `upload` tests for a regular file
    // itself.
    auto canonical = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return {};
    auto& paths = os::Environment::current().paths();
    for (const auto& folder : { paths.documents(), paths.caches(), paths.temporary() })
        if (isInside(canonical, folder))
            return canonical.string();
    return {};
}

std::shared_ptr<services::MediaUploadTask> MediaCloudUploadService::upload(
    const services::MediaUploadRequest& request, services::MediaUploadNotification notification)
{
    auto task = std::make_shared<CloudTask>(request);
    auto sending = std::make_shared<MultiPartRequest>();
    sending->addPostString(ApiSession::read(SessionKey::userId), "userId");
    sending->addPostString(ApiSession::read(SessionKey::userToken), "userToken");
    sending->addPostString(request.space, "space");
    sending->addPostString(request.directory, "directory");
    sending->addPostString(request.name, "name");

    std::uint64_t total = 0;
    bool added = false;
    std::error_code ec;
    switch (request.source) {
    case services::MediaUploadRequest::Source::File:
        if (!request.filePath.empty() && std::filesystem::is_regular_file(request.filePath, ec)) {
            total = std::filesystem::file_size(request.filePath, ec);
            added = sending->addPostFilePath(request.filePath, "file");
        }
        break;
    case services::MediaUploadRequest::Source::Data:
        total = request.data.size();
        added = sending->addPostFileData(request.data, "file");
        break;
    case services::MediaUploadRequest::Source::Asset:
        if (auto path = assetPath(request.assetAddress); !path.empty() && std::filesystem::is_regular_file(path, ec)) {
            total = std::filesystem::file_size(path, ec);
            added = sending->addPostFilePath(path, "file");
        }
        break;
    }
    // Still false for an empty path, a missing file, a directory, or an asset outside the app's
    // folders.
    if (!added) {
        failLater(task, std::move(notification), "the file to upload cannot be read");
        return task;
    }

    // Weak, so the progress callback does not add another owner to the task.
    std::weak_ptr<CloudTask> weak = task;
    if (notification.progress) {
        sending->setSendCallBack([weak, progress = notification.progress, total](const auto&, float percent) {
            auto t = weak.lock();
            if (t && !t->isCancelled())
                progress(std::uint64_t(double(total) * percent / 100.0), total);
        });
    }
    // The task lives until the cloud has answered, also when the caller
    // keeps no handle; a cancel clears this callback and lets it go.
    sending->setDataResultCallBack(
        [t = task, n = std::move(notification), request](const auto&, const DataResultPtr& result) {
            if (t->isCancelled())
                return;
            t->finished();
            auto detail = result ? result->detailinfo() : nullptr;
            const std::string url = detail ? detail->getString("url") : std::string();
            // An answer without an address counts as a failure too. Past this test `detail` cannot
            // be null, since a non-empty address came from it.
            if (!result || result->hasError() || url.empty()) {
                if (n.failure)
                    n.failure(result && !result->message().empty() ? result->message() : "上传失败");
                return;
            }
            if (n.success)
                n.success(services::MediaUploadResult {
                    request.name, request.directory, url, std::uint64_t(detail->getLong("size")) });
        });
    // Stored before sending starts, so that a cancel has a request to stop.
    task->setSending(sending);
    sending->requestUrl(uploadAddress_);
    return task;
}
