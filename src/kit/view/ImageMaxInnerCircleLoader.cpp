/*
 * Supplies the circle shape: loader() fetches the downloader of that name and attaches the
 * environment's single cutter, which then receives the downloaded pictures.
 */
#include "kit/view/ImageMaxInnerCircleLoader.h"

#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "platform/os/Environment.h"

std::shared_ptr<ImageMaxInnerCircleLoader> ImageMaxInnerCircleLoader::sharedImageMaxInnerCircleLoader()
{
    return os::Environment::current().singleton<ImageMaxInnerCircleLoader>();
}

std::shared_ptr<ImageDownloader> ImageMaxInnerCircleLoader::loader()
{
    auto downloader = ImageDownloader::sharedDownloader(std::string("ImageMaxInnerCircleLoader"));
    // Set on each call, which is harmless because the same shared shape is attached again.
    downloader->transform(sharedImageMaxInnerCircleLoader());
    return downloader;
}

ui::ImagePtr ImageMaxInnerCircleLoader::transformDownloadedImage(
    ImageDownloader&, const ui::ImagePtr& image, const std::string&)
{
    return UIImageORV::croppedMaxInnerCircle(image);
}
