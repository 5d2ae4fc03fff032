#pragma once

#include "kit/view/ImageDownloaderDelegate.h"

#include <memory>

// Cuts pictures to their largest centred circle (one per environment).
class ImageMaxInnerCircleLoader : public ImageDownloaderDelegate {
public:
    static std::shared_ptr<ImageMaxInnerCircleLoader> sharedImageMaxInnerCircleLoader();
    static void destroyImageMaxInnerCircleLoader() { }
    // The downloader "ImageMaxInnerCircleLoader" with this shape.
    static std::shared_ptr<ImageDownloader> loader();

    ui::ImagePtr transformDownloadedImage(
        ImageDownloader& downloader, const ui::ImagePtr& image, const std::string& url) override;
};
