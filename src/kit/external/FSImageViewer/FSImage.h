#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

// One picture of the photo viewer: an in-memory picture, a local file or a
// network address, with a caption. The viewer's pages fill in the picture and
// its size once loaded and mark the item failed when it cannot be shown.
class FSImage {
public:
    virtual ~FSImage() = default;
    // The address: "http://" or "https://" for the network, a file path (or
    // "file://" address) for a local picture, "" when there is none.
    virtual const std::string& URL() const = 0;
    virtual const std::string& title() const = 0;
    virtual ui::Size size() const = 0;
    virtual void setSize(ui::Size size) = 0;
    virtual ui::ImagePtr image() const = 0;
    virtual void setImage(ui::ImagePtr image) = 0;
    virtual bool didFail() const = 0;
    virtual void setFailed(bool failed) = 0;
};

// A single tap on a page asks the viewer to show or hide its bars; the
// sender is the page view.
inline constexpr const char* kFSImageViewerToggleBars = "FSImageViewerToggleBars";
// A page finished loading its picture; the sender is the page view and the
// object an `FSImageViewerLoadingInfo`.
inline constexpr const char* kFSImageViewerDidFinishLoading = "FSImageViewerDidFinishLoading";

struct FSImageViewerLoadingInfo {
    std::shared_ptr<FSImage> image;
    bool failed = false;
};
