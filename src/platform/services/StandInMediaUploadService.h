#pragma once

#include "MediaUploadService.h"

#include <string>
#include <vector>

namespace services {

// The upload service on the desktop: it keeps each uploaded file under the
// data folder ("media/<space>/<directory>/<name>") and answers with the
// address "<deliveryBase>/<name>". Asset addresses are "file://" addresses
// or paths inside the app's own folders. Every answer comes on a later turn
// of the run loop.
class StandInMediaUploadService final : public MediaUploadService {
public:
    explicit StandInMediaUploadService(std::string deliveryBase);

    std::shared_ptr<MediaUploadTask> upload(
        const MediaUploadRequest& request, MediaUploadNotification notification) override;

    // Where an upload of `request` is kept; empty when its names are unsafe.
    std::string storagePath(const MediaUploadRequest& request) const;
    const std::string& deliveryBase() const { return deliveryBase_; }
    const std::vector<MediaUploadRequest>& uploads() const { return uploads_; }

private:
    std::string deliveryBase_;
    std::vector<MediaUploadRequest> uploads_;
};

} // namespace services
