#pragma once

#include "kit/net/HttpTransfer.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HttpTransfer;
class WebImageManager;

namespace os {
class RunLoop;
}

namespace ui {
class ImageView;
class View;
} // namespace ui

// Transforms each downloaded picture before it is cached and shown. Called
// on the manager's worker thread, never for a picture served from a cache.
class WebImageManagerDelegate {
public:
    virtual ~WebImageManagerDelegate() = default;
    virtual ui::ImagePtr transformDownloadedImage(
        WebImageManager& manager, const ui::ImagePtr& image, const std::string& url)
        = 0;
};

enum class ImageCacheType { None, Disk, Memory };

// The picture downloader behind every network picture: http and https
// addresses only, fetched with the kit's transport (no larger than the
// picture body cap setting), kept in a memory cache
// and a disk cache under the caches folder (one file per address, named by
// the address's MD5, written under a temporary name and renamed when
// complete). Decoding, the delegate's transform and disk work run on one
// worker thread; every completion comes on the main run loop. One manager
// per environment (`sharedManager`).
class WebImageManager : public std::enable_shared_from_this<WebImageManager> {
public:
    using Token = std::uint64_t;
    // The picture (nullptr on failure), the failure, where it came from, the address.
    using Completion = std::function<void(
        ui::ImagePtr image, const std::optional<HttpError>& error, ImageCacheType cacheType, const std::string& url)>;

    static std::shared_ptr<WebImageManager> sharedManager();
    // `cacheFolder` holds the disk cache; `loop` receives the completions.
    WebImageManager(os::RunLoop& loop, std::string cacheFolder);
    ~WebImageManager();
    WebImageManager(const WebImageManager&) = delete;
    WebImageManager& operator=(const WebImageManager&) = delete;

    void setDelegate(std::weak_ptr<WebImageManagerDelegate> delegate);
    std::shared_ptr<WebImageManagerDelegate> delegate() const;

    // Loads the address: from memory at once, else from disk, else from the
    // network. Several loads of one address share one download. The
    // completion runs once unless the load is cancelled first. A download
    // that takes longer than `timeoutSeconds` fails with the transport's
    // time-out; 0 keeps the transport's own. A load that joins a running
    // download keeps that download's time-out.
    Token loadImage(const std::string& url, Completion completion, double timeoutSeconds = 0);
    void cancel(Token token);

    // The image view shows `placeholder`, then the picture; a view loaded
    // again forgets its earlier load.
    void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
        const ui::ImagePtr& placeholder, Completion completion);
    void cancelCurrentImageLoad(const ui::View* view);

    ui::ImagePtr imageFromMemoryCache(const std::string& url) const;
    // The disk cache file of the address.
    std::string cachePathForKey(const std::string& url) const;
    const std::string& cacheFolder() const { return cacheFolder_; }
    void clearMemory();
    // Deletes the cache files, only inside the cache folder.
    void clearDisk();
    // Loads in flight (tests).
    std::size_t pendingCount() const { return loads_.size(); }

    // Only these addresses are fetched.
    static bool isFetchable(const std::string& url);
    static constexpr std::size_t kMemoryCacheCount = 200;

private:
    struct Waiter {
        Token token;
        Completion completion;
    };
    struct Load {
        std::vector<Waiter> waiters;
        std::shared_ptr<HttpTransfer> transfer;
        std::shared_ptr<std::string> body;
        double timeoutSeconds = 0;
        // Set while the received bytes are decoded and written to disk: a
        // late disk lookup of the same load must not start a second transfer.
        bool decoding = false;
    };

    void lookDisk(const std::string& url);
    void download(const std::string& url);
    void downloaded(
        const std::string& url, const std::shared_ptr<std::string>& received, const std::optional<HttpError>& error);
    void finish(const std::string& url, ui::ImagePtr image, const std::optional<HttpError>& error, ImageCacheType type);
    void remember(const std::string& url, const ui::ImagePtr& image);

    os::RunLoop& loop_;
    std::string cacheFolder_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<WebImageManagerDelegate> delegate_;
    Token nextToken_ = 1;
    std::unordered_map<std::string, Load> loads_;
    std::unordered_map<const ui::View*, Token> viewLoads_;
    // Loads of addresses that are not fetched, failing on the next turn.
    std::unordered_set<Token> refused_;
    // Most recently used first.
    std::list<std::pair<std::string, ui::ImagePtr>> memory_;
    std::unordered_map<std::string, std::list<std::pair<std::string, ui::ImagePtr>>::iterator> memoryIndex_;

    std::unique_ptr<os::WorkQueue> worker_;
};
