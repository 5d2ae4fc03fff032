#pragma once

#include "platform/os/BackendFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace services {

// One upload: the bytes come from a local file, a data block or a photo-album
// asset address; they go to `directory`/`name` in the service's `space`.
struct MediaUploadRequest {
    enum class Source { File, Data, Asset };
    Source source = Source::File;
    std::string filePath;
    std::string data;
    std::string assetAddress;
    std::string space;
    std::string name;
    std::string directory;
};

struct MediaUploadResult {
    std::string name;
    std::string directory;
    // The address the uploaded file is delivered from.
    std::string url;
    std::uint64_t size = 0;
};

// The caller's handlers; each is called on the main run loop, the success or
// the failure handler once per upload.
struct MediaUploadNotification {
    std::function<void(std::uint64_t sentBytes, std::uint64_t totalBytes)> progress;
    std::function<void(const MediaUploadResult& result)> success;
    std::function<void(const std::string& errorText)> failure;
};

// The handle of a started upload.
class MediaUploadTask {
public:
    virtual ~MediaUploadTask() = default;
    virtual const MediaUploadRequest& request() const = 0;
    // After a cancel no handler of the upload is called.
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

// The cloud file-upload service.
class MediaUploadService {
public:
    virtual ~MediaUploadService() = default;
    virtual std::shared_ptr<MediaUploadTask> upload(
        const MediaUploadRequest& request, MediaUploadNotification notification)
        = 0;

    // The service from the backend installed in the environment (tests
    // install doubles), else a `Fallback` made with `deliveryBase`: the
    // address below which the cloud takes uploads and delivers files.
    template <class Fallback> static std::shared_ptr<MediaUploadService> create(const std::string& deliveryBase)
    {
        return os::BackendFactory<MediaUploadService, const std::string&>::make<Fallback>(deliveryBase);
    }
    static void setFactory(std::function<std::shared_ptr<MediaUploadService>(const std::string& deliveryBase)> factory);
};

} // namespace services
