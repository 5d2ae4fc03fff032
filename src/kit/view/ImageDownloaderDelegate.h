#pragma once

#include "platform/ui/Image.h"

#include <string>

class ImageDownloader;

// A shape a downloader cuts its pictures to. Runs on the downloader's worker
// thread, so it must only use the picture operations that draw into their
// own canvases.
class ImageDownloaderDelegate {
public:
    virtual ~ImageDownloaderDelegate() = default;
    virtual ui::ImagePtr transformDownloadedImage(
        ImageDownloader& downloader, const ui::ImagePtr& image, const std::string& url)
        = 0;
};
