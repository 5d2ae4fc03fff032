/*
 * Keeps one downloader per name in a registry and lets the first one made answer the picture
 * manager's transform hook for all of them. load builds the tagged address and notes it as
 * pending, into starts the request, and transformDownloadedImage searches the pending lists to
 * find whose shape applies. An address leaves its list there, or in the completion handler for
 * cached and failed loads. Where locks nest, the registry's is taken before a downloader's own.
 */
#include "kit/view/ImageDownloader.h"

#include "kit/constant/AppGlobals.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace {

// Every named downloader of the environment, in creation order.
struct Registry {
    // The transform hook holds this lock while a shape runs. Being recursive, it lets that shape
    // call sharedDownloader on the same thread without blocking itself.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<ImageDownloader>> downloaders;
};

struct RegistryHolder {
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
};

} // namespace

std::shared_ptr<ImageDownloader> ImageDownloader::sharedDownloader(const std::optional<std::string>& name)
{
    auto& env = os::Environment::current();
    auto registry = env.singleton<RegistryHolder>()->registry;
    std::lock_guard lock(registry->mutex);
    for (auto& downloader : registry->downloaders) {
        if (downloader->downloaderName() == name)
            return downloader;
    }
    auto made = std::make_shared<ImageDownloader>(name, std::weak_ptr<void>(registry));
    registry->downloaders.push_back(made);
    // Only the first downloader becomes the manager's delegate. Its hook walks the whole registry,
    // so later ones need no registration.
    if (registry->downloaders.size() == 1)
        WebImageManager::sharedManager()->setDelegate(made);
    return made;
}

ImageDownloader::ImageDownloader(std::optional<std::string> name, std::weak_ptr<void> registry)
    : downloaderName_(std::move(name))
    , registry_(std::move(registry))
{
}

ImageDownloader& ImageDownloader::load(const std::optional<std::string>& url)
{
    if (!url) {
        currentImageURL_.reset();
        return *this;
    }
    // For the name "N", "a.jpg" becomes "a.jpg?N" and "a.jpg?w=2" becomes "a.jpg?w=2&N"; the plain
    // downloader turns "a.jpg" into "a.jpg?". Pending entries are matched against this full text,
    // not the address passed in.
    std::string address = *url + (url->find('?') != std::string::npos ? "&" : "?");
    if (downloaderName_)
        address += *downloaderName_;
    currentImageURL_ = address;
    std::lock_guard lock(imageURLsMutex_);
    // Loading the same address twice adds two entries, and each removal takes away just one.
    imageURLs_.push_back(address);
    return *this;
}

ImageDownloader& ImageDownloader::placeholder(ui::ImagePtr image)
{
    placeholderImage_ = std::move(image);
    return *this;
}

ImageDownloader& ImageDownloader::error(ui::ImagePtr image)
{
    errorImage_ = std::move(image);
    return *this;
}

ImageDownloader& ImageDownloader::transform(std::shared_ptr<ImageDownloaderDelegate> shape)
{
    std::lock_guard lock(transformMutex_);
    imageTransform_ = std::move(shape);
    return *this;
}

std::shared_ptr<ImageDownloaderDelegate> ImageDownloader::imageTransform() const
{
    std::lock_guard lock(transformMutex_);
    return imageTransform_;
}

ImageDownloader& ImageDownloader::into(const std::shared_ptr<ui::ImageView>& view)
{
    if (!view || !currentImageURL_)
        return *this;
    // The handler holds the downloader and the view weakly, so a running request keeps neither
    // alive. The error picture is captured by value, so a later call to error() does not change
    // this request.
    auto weak = os::weakSelf(this);
    std::weak_ptr<ui::ImageView> weakView = view;
    ui::ImagePtr failure = errorImage_;
    WebImageManager::sharedManager()->setImageWithURL(view, *currentImageURL_, placeholderImage_,
        [weak, weakView, failure](
            ui::ImagePtr, const std::optional<HttpError>& error, ImageCacheType type, const std::string& url) {
            // A picture served from a cache, or a failure, never reaches the
            // transform hook: its address is taken off the list here.
            if (auto self = weak.lock(); self && (error || type != ImageCacheType::None))
                self->removeImageURL(url);
            if (!error)
                return;
            if (auto v = weakView.lock(); v && failure)
                v->setImage(failure);
        });
    return *this;
}

bool ImageDownloader::matchesImageURL(const std::string& url) const
{
    std::lock_guard lock(imageURLsMutex_);
    return std::find(imageURLs_.begin(), imageURLs_.end(), url) != imageURLs_.end();
}

void ImageDownloader::removeImageURL(const std::string& url)
{
    std::lock_guard lock(imageURLsMutex_);
    auto it = std::find(imageURLs_.begin(), imageURLs_.end(), url);
    if (it != imageURLs_.end())
        imageURLs_.erase(it);
}

std::size_t ImageDownloader::pendingCount() const
{
    std::lock_guard lock(imageURLsMutex_);
    return imageURLs_.size();
}

ui::ImagePtr ImageDownloader::transformDownloadedImage(
    WebImageManager&, const ui::ImagePtr& image, const std::string& url)
{
    // The cast from void relies on sharedDownloader having passed a Registry. Once the registry is
    // gone, the picture is returned uncut.
    auto registry = std::static_pointer_cast<Registry>(registry_.lock());
    if (!registry)
        return image;
    std::lock_guard lock(registry->mutex);
    for (auto& downloader : registry->downloaders) {
        {
            // This inner lock ends with the block, before the shape runs, so load and
            // removeImageURL on this downloader need not wait for the drawing.
            std::lock_guard pending(downloader->imageURLsMutex_);
            auto it = std::find(downloader->imageURLs_.begin(), downloader->imageURLs_.end(), url);
            if (it == downloader->imageURLs_.end())
                continue;
            downloader->imageURLs_.erase(it);
        }
        if (auto shape = downloader->imageTransform())
            return shape->transformDownloadedImage(*downloader, image, url);
        return image;
    }
    // The log belongs to the environment, so the check that one exists must come first.
    if (os::Environment::exists() && APP_DEBUG_ENABLED())
        os::Environment::current().log().debug("", "Skipped image URL (Not transformed): " + url);
    return image;
}
