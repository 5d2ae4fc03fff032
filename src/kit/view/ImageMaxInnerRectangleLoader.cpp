/*
 * Supplies rectangle shapes, one cutter and one named downloader per ratio. Both are found by the
 * ratio's printed text, so that text decides which ratios share a cutter.
 */
#include "kit/view/ImageMaxInnerRectangleLoader.h"

#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "platform/os/Environment.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

struct RatioLoaders {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ImageMaxInnerRectangleLoader>> loaders;
};

// %g keeps six significant digits: 1.618 stays "1.618", while 4.0 / 3 gives "1.33333". The longest
// text made here fits the 64 bytes.
std::string formatRatio(const char* format, double ratio)
{
    char text[64];
    std::snprintf(text, sizeof text, format, ratio);
    return text;
}

} // namespace

std::shared_ptr<ImageMaxInnerRectangleLoader> ImageMaxInnerRectangleLoader::sharedLoader(double ratio)
{
    auto container = os::Environment::current().singleton<RatioLoaders>();
    std::lock_guard lock(container->mutex);
    // A new key starts with a null pointer, filled just below while the lock is still held, so two
    // threads cannot make two loaders for one key.
    auto& loader = container->loaders[formatRatio("ratio-%g", ratio)];
    if (!loader)
        loader = std::make_shared<ImageMaxInnerRectangleLoader>(ratio);
    return loader;
}

std::shared_ptr<ImageDownloader> ImageMaxInnerRectangleLoader::loaderWithRatio(double ratio)
{
    auto downloader = ImageDownloader::sharedDownloader(formatRatio("ImageMaxInnerRectangleLoader-%g", ratio));
    downloader->transform(sharedLoader(ratio));
    return downloader;
}

ui::ImagePtr ImageMaxInnerRectangleLoader::transformDownloadedImage(
    ImageDownloader&, const ui::ImagePtr& image, const std::string&)
{
    return UIImageORV::croppedMaxInnerRectangleWithRatio(image, widthHeightRatio_);
}
