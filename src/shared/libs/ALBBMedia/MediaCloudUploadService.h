#pragma once

#include "platform/services/MediaUploadService.h"

#include <string>

// The cloud file-upload service as the desktop reaches it: each file goes
// as a multipart POST to "<deliveryBase>/upload" with the signed-in user's
// id and token (the cloud keeps who uploaded it) and the file's name, and
// the cloud answers the address anyone fetches it from. Asset addresses are
// "file://" addresses or paths inside the app's own folders. Every handler
// runs on the main run loop, after the call returns.
class MediaCloudUploadService final : public services::MediaUploadService {
public:
    explicit MediaCloudUploadService(std::string deliveryBase);

    std::shared_ptr<services::MediaUploadTask> upload(
        const services::MediaUploadRequest& request, services::MediaUploadNotification notification) override;

    const std::string& uploadAddress() const { return uploadAddress_; }

    // The local file behind an asset address, when it lies inside the app's
    // own folders; empty otherwise.
    static std::string assetPath(const std::string& address);

private:
    std::string uploadAddress_;
};
