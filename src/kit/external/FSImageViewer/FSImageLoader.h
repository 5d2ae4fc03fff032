#pragma once

#include "kit/net/HttpTransfer.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WebImageManager;

// Loads the viewer's network pictures through the kit's shared picture
// downloader and its caches: a picture already in memory or on disk is
// answered at once, anything else is downloaded (and cached) with one
// running request per address. One loader per environment.
class FSImageLoader : public std::enable_shared_from_this<FSImageLoader> {
public:
    // The picture, or the failure (nullptr picture).
    using Completion = std::function<void(ui::ImagePtr image, const std::optional<HttpError>& error)>;

    static constexpr const char* kErrorDomain = "com.quillmere.FSImageLoader";
    static constexpr long kMissingURLCode = 412;

    static std::shared_ptr<FSImageLoader> sharedInstance();
    // The loader when one was made (nothing is made while the environment ends).
    static std::shared_ptr<FSImageLoader> existingInstance();

    // The completion runs once on the main thread, at once for a cached
    // picture or a missing address; never after the request is cancelled.
    void loadImageForURL(const std::string& url, Completion completion);
    void cancelRequestForUrl(const std::string& url);
    void cancelAllRequests();

    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    std::size_t runningRequestCount() const { return requests_.size(); }

private:
    struct Request {
        std::uint64_t token;
        std::string url;
        std::weak_ptr<WebImageManager> manager;
    };
    void finished(std::uint64_t token);

    // Each download of the viewer fails after this many seconds.
    double timeoutInterval_ = 30;
    std::vector<Request> requests_;
};
