#pragma once

#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloaderDelegate.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

// A chainable front end over the picture downloader, one per name:
//
//   ImageMaxInnerSquareLoader::loader()->load(url).placeholder(p).error(e).into(headView);
//
// The downloader's name is added to the address ("a.jpg?ImageMaxInnerSquareLoader"),
// so the caches keep each shape's result apart from the plain picture and
// the other shapes; the picture is cut to the shape once, when it arrives.
class ImageDownloader : public WebImageManagerDelegate, public std::enable_shared_from_this<ImageDownloader> {
public:
    // The downloader of that name, made on first use; nullopt names the plain one.
    static std::shared_ptr<ImageDownloader> sharedDownloader(const std::optional<std::string>& name);

    ImageDownloader(std::optional<std::string> name, std::weak_ptr<void> registry);

    // nullopt (not an address) clears the current address.
    ImageDownloader& load(const std::optional<std::string>& url);
    ImageDownloader& placeholder(ui::ImagePtr image);
    ImageDownloader& error(ui::ImagePtr image);
    ImageDownloader& transform(std::shared_ptr<ImageDownloaderDelegate> shape);
    ImageDownloader& into(const std::shared_ptr<ui::ImageView>& view);

    bool matchesImageURL(const std::string& url) const;
    void removeImageURL(const std::string& url);

    const std::optional<std::string>& downloaderName() const { return downloaderName_; }
    const std::optional<std::string>& currentImageURL() const { return currentImageURL_; }
    std::shared_ptr<ImageDownloaderDelegate> imageTransform() const;
    std::size_t pendingCount() const;

    // The manager's hook (worker thread): the first downloader holding the
    // address takes it off its list and answers its shape of the picture.
    ui::ImagePtr transformDownloadedImage(
        WebImageManager& manager, const ui::ImagePtr& image, const std::string& url) override;

private:
    mutable std::mutex imageURLsMutex_;
    std::vector<std::string> imageURLs_;
    ui::ImagePtr errorImage_;
    ui::ImagePtr placeholderImage_;
    std::optional<std::string> currentImageURL_;
    std::optional<std::string> downloaderName_;
    mutable std::mutex transformMutex_;
    std::shared_ptr<ImageDownloaderDelegate> imageTransform_;
    // The registry of downloaders, so the worker can reach it (it holds us).
    std::weak_ptr<void> registry_;
};
