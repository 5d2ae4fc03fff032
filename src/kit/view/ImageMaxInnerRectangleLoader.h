#pragma once

#include "kit/view/ImageDownloaderDelegate.h"

#include <memory>

// Cuts pictures to their largest centred rectangle of a width/height ratio;
// one per ratio and environment.
class ImageMaxInnerRectangleLoader : public ImageDownloaderDelegate {
public:
    explicit ImageMaxInnerRectangleLoader(double ratio)
        : widthHeightRatio_(ratio)
    {
    }
    // The loader of the ratio, kept under "ratio-%g".
    static std::shared_ptr<ImageMaxInnerRectangleLoader> sharedLoader(double ratio);
    // The downloader "ImageMaxInnerRectangleLoader-%g" with the ratio's shape.
    static std::shared_ptr<ImageDownloader> loaderWithRatio(double ratio);
    static std::shared_ptr<ImageDownloader> loaderWithGoldenRatio() { return loaderWithRatio(1.618); }

    double widthHeightRatio() const { return widthHeightRatio_; }
    void setWidthHeightRatio(double ratio) { widthHeightRatio_ = ratio; }

    ui::ImagePtr transformDownloadedImage(
        ImageDownloader& downloader, const ui::ImagePtr& image, const std::string& url) override;

private:
    double widthHeightRatio_;
};
