#pragma once

#include "kit/view/ImageDownloaderDelegate.h"

#include <memory>

// Cuts pictures to their largest centred square (one per environment).
class ImageMaxInnerSquareLoader : public ImageDownloaderDelegate {
public:
    static std::shared_ptr<ImageMaxInnerSquareLoader> sharedImageMaxInnerSquareLoader();
    static void destroyImageMaxInnerSquareLoader() { }
    // The downloader "ImageMaxInnerSquareLoader" with this shape.
    static std::shared_ptr<ImageDownloader> loader();

    ui::ImagePtr transformDownloadedImage(
        ImageDownloader& downloader, const ui::ImagePtr& image, const std::string& url) override;
};
