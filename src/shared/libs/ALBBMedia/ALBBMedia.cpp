#include "ALBBMedia.h"

#include "MediaCloudUploadService.h"

#include "kit/constant/AppSettings.h"
#include "platform/os/Device.h"
#include "platform/os/Environment.h"

std::shared_ptr<ALBBMedia> ALBBMedia::sharedInstance()
{
    return os::Environment::current().singleton<ALBBMedia>();
}

std::shared_ptr<services::MediaUploadService> ALBBMedia::mediaUploadEngine()
{
    std::lock_guard lock(mutex_);
    if (!engine_) {
        std::string base = AppSettings::current().apiBase;
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        engine_ = services::MediaUploadService::create<MediaCloudUploadService>(base + "/media");
    }
    return engine_;
}

std::shared_ptr<services::MediaUploadTask> ALBBMedia::upload(
    int type, const std::string& param, services::MediaUploadNotification notification)
{
    switch (type) {
    case KindFile:
        return uploadByFile(param, std::move(notification));
    case KindData:
        return uploadByData(param, std::move(notification));
    case KindAsset:
        return uploadByAsset(param, std::move(notification));
    default:
        return nullptr;
    }
}

std::shared_ptr<services::MediaUploadTask> ALBBMedia::uploadByFile(
    const std::string& path, services::MediaUploadNotification notification)
{
    services::MediaUploadRequest request;
    request.source = services::MediaUploadRequest::Source::File;
    request.filePath = path;
    return start(std::move(request), std::move(notification));
}

std::shared_ptr<services::MediaUploadTask> ALBBMedia::uploadByData(
    const std::string& data, services::MediaUploadNotification notification)
{
    services::MediaUploadRequest request;
    request.source = services::MediaUploadRequest::Source::Data;
    request.data = data;
    return start(std::move(request), std::move(notification));
}

std::shared_ptr<services::MediaUploadTask> ALBBMedia::uploadByAsset(
    const std::string& assetAddress, services::MediaUploadNotification notification)
{
    services::MediaUploadRequest request;
    request.source = services::MediaUploadRequest::Source::Asset;
    request.assetAddress = assetAddress;
    return start(std::move(request), std::move(notification));
}

std::shared_ptr<services::MediaUploadTask> ALBBMedia::start(
    services::MediaUploadRequest request, services::MediaUploadNotification notification)
{
    request.space = kSpace;
    request.name = uniqueString();
    request.directory = kDirectory;
    return mediaUploadEngine()->upload(request, std::move(notification));
}

std::string ALBBMedia::uniqueString()
{
    return os::Device::makeUUID();
}
