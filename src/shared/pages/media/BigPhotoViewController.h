#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/external/FSImageViewer/FSImageViewerViewController.h"

#include <memory>

namespace ui {
class BarButtonItem;
}

// The full-screen photo viewer that pages open when a picture is tapped: the
// records' local pictures ("cutImage", else "imgObj") or their "imgUrl",
// presented over everything inside a black navigation bar, with the status
// bar hidden while it is open.
class BigPhotoViewController : public FSImageViewerViewController {
public:
    BigPhotoViewController(std::shared_ptr<FSImageSource> imageSource, long imageIndex);
    std::string className() const override { return "BigPhotoViewController"; }

    // Opens the viewer with its title bar.
    static std::shared_ptr<BigPhotoViewController> showImagesWithData(
        const std::shared_ptr<ui::ViewController>& from, const DataItemArrayPtr& items, long imageIndex);
    // Opens the viewer over `from`; records with no picture and
    // no address are skipped, and an index past the pictures opens the first.
    // Answers nothing when no record has a picture.
    static std::shared_ptr<BigPhotoViewController> showImagesWithTapShowTitle(
        const std::shared_ptr<ui::ViewController>& from, bool showTitle, const DataItemArrayPtr& dataItems,
        long imageIndex);

    // The pictures a list of records gives the viewer, in record order.
    static std::vector<std::shared_ptr<FSImage>> imagesFromItems(const DataItemArrayPtr& items);

    bool showTitle() const { return showTitle_; }
    void setShowTitle(bool on) { showTitle_ = on; }

    std::shared_ptr<ui::BarButtonItem> backBarButtonItem();
    void closeViewController() override;
    // A colour as a 1 x 1 picture.
    static ui::ImagePtr imageWithBgColor(const ui::Color& color);

    // The status bar stays hidden while this page is in front.
    bool prefersStatusBarHidden() const override { return true; }
    void viewWillAppear(bool animated) override;

private:
    bool showTitle_ = true;
};
