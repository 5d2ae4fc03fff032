/*
 * Supplies the square shape: loader() fetches the downloader of that name and attaches the
 * environment's single cutter, which then receives the downloaded pictures.
 */
#include "kit/view/ImageMaxInnerSquareLoader.h"

#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "platform/os/Environment.h"

std::shared_ptr<ImageMaxInnerSquareLoader> ImageMaxInnerSquareLoader::sharedImageMaxInnerSquareLoader()
{
    return os::Environment::current().singleton<ImageMaxInnerSquareLoader>();
}

std::shared_ptr<ImageDownloader> ImageMaxInnerSquareLoader::loader()
{
    auto downloader = ImageDownloader::sharedDownloader(std::string("ImageMaxInnerSquareLoader"));
    // Must precede the first request, since a downloader without a shape returns pictures uncut.
    downloader->transform(sharedImageMaxInnerSquareLoader());
    return downloader;
}

ui::ImagePtr ImageMaxInnerSquareLoader::transformDownloadedImage(
    ImageDownloader&, const ui::ImagePtr& image, const std::string&)
{
    return UIImageORV::croppedMaxInnerSquare(image);
}
