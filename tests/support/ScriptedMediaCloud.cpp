#include "ScriptedMediaCloud.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"

#include <filesystem>
#include <utility>

namespace testing_support {

namespace {

class Task final : public services::MediaUploadTask {
public:
    explicit Task(services::MediaUploadRequest request)
        : request_(std::move(request))
    {
    }
    const services::MediaUploadRequest& request() const override { return request_; }
    void cancel() override { cancelled_ = true; }
    bool isCancelled() const override { return cancelled_; }

private:
    services::MediaUploadRequest request_;
    bool cancelled_ = false;
};

} // namespace

class ScriptedMediaCloud::Service final : public services::MediaUploadService {
public:
    Service(std::weak_ptr<ScriptedMediaCloud> cloud, std::string deliveryBase)
        : cloud_(std::move(cloud))
        , deliveryBase_(std::move(deliveryBase))
    {
    }

    std::shared_ptr<services::MediaUploadTask> upload(
        const services::MediaUploadRequest& request, services::MediaUploadNotification notification) override
    {
        auto task = std::make_shared<Task>(request);
        std::optional<std::string> bytes;
        std::string extension;
        switch (request.source) {
        case services::MediaUploadRequest::Source::File:
            if (!request.filePath.empty())
                bytes = os::file::read(request.filePath);
            extension = std::filesystem::path(request.filePath).extension().string();
            break;
        case services::MediaUploadRequest::Source::Data:
            bytes = request.data;
            break;
        case services::MediaUploadRequest::Source::Asset: {
            std::string path = request.assetAddress.rfind("file://", 0) == 0 ? request.assetAddress.substr(7) : "";
            if (!path.empty())
                bytes = os::file::read(path);
            break;
        }
        }
        std::string failure;
        std::string url = deliveryBase_ + "/" + request.name + extension;
        if (auto cloud = cloud_.lock()) {
            failure = std::exchange(cloud->failNext_, std::string());
            if (failure.empty() && bytes)
                cloud->uploads_.push_back({ request, *bytes, url });
        }
        if (failure.empty() && !bytes)
            failure = "the file to upload cannot be read";
        const std::uint64_t size = bytes ? bytes->size() : 0;
        os::Environment::current().runLoop().post([task, n = std::move(notification), failure, url, size] {
            if (task->isCancelled())
                return;
            if (!failure.empty()) {
                if (n.failure)
                    n.failure(failure);
                return;
            }
            if (n.progress)
                n.progress(size, size);
            if (n.success)
                n.success({ task->request().name, task->request().directory, url, size });
        });
        return task;
    }

private:
    std::weak_ptr<ScriptedMediaCloud> cloud_;
    std::string deliveryBase_;
};

std::shared_ptr<ScriptedMediaCloud> ScriptedMediaCloud::install()
{
    auto cloud = std::make_shared<ScriptedMediaCloud>();
    os::Environment::current().setSingleton<ScriptedMediaCloud>(cloud);
    std::weak_ptr<ScriptedMediaCloud> weak = cloud;
    services::MediaUploadService::setFactory(
        [weak](const std::string& deliveryBase) { return std::make_shared<Service>(weak, deliveryBase); });
    return cloud;
}

void ScriptedMediaCloud::uninstall()
{
    services::MediaUploadService::setFactory({});
}

} // namespace testing_support
