#pragma once

#include "platform/services/MediaUploadService.h"

#include <memory>
#include <mutex>
#include <string>

// The app's one entry to the cloud file-upload service: every upload goes
// to the space "ios", directory "/ios", under a new UUID as its file name.
// The caller's handlers are passed on unchanged.
class ALBBMedia {
public:
    enum Kind { KindFile = 1, KindData = 2, KindAsset = 3 };
    static constexpr const char* kSpace = "ios";
    static constexpr const char* kDirectory = "/ios";

    static std::shared_ptr<ALBBMedia> sharedInstance();

    // Made on first use, the media cloud at "<API base>/media", and kept.
    std::shared_ptr<services::MediaUploadService> mediaUploadEngine();

    // `param` is a file path (1), the data itself (2) or an asset address (3);
    // any other kind starts nothing and answers null.
    std::shared_ptr<services::MediaUploadTask> upload(
        int type, const std::string& param, services::MediaUploadNotification notification);
    std::shared_ptr<services::MediaUploadTask> uploadByFile(
        const std::string& path, services::MediaUploadNotification notification);
    std::shared_ptr<services::MediaUploadTask> uploadByData(
        const std::string& data, services::MediaUploadNotification notification);
    std::shared_ptr<services::MediaUploadTask> uploadByAsset(
        const std::string& assetAddress, services::MediaUploadNotification notification);

    // A new UUID as text.
    static std::string uniqueString();

private:
    std::shared_ptr<services::MediaUploadTask> start(
        services::MediaUploadRequest request, services::MediaUploadNotification notification);

    std::mutex mutex_;
    std::shared_ptr<services::MediaUploadService> engine_;
};
