#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"
#include "shared/view/BaseViewController.h"

#include <functional>
#include <memory>

class NewCropGridView;
class NewCropperTopView;

namespace ui {
class ImageView;
class View;
} // namespace ui

// The photo editor after the multi-shot camera: one photo at a time in a
// square window, dragged to choose its square; a strip of all photos below
// picks the one to edit; "下一步" gives every photo without a crop its
// centred square and hands the list back to the page that opened the camera.
class NewImageCropperViewController : public BaseViewController {
public:
    using Callback = std::function<void(DataItemArrayPtr items, bool hasWebImage)>;
    static constexpr double kBounceSeconds = 0.3;

    static std::shared_ptr<NewImageCropperViewController> openNewImageCropperViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& items, bool isEdited, Callback callback);

    std::string className() const override { return "NewImageCropperViewController"; }
    const DataResultPtr& items() const { return items_; }
    long index() const { return index_; }
    bool hasWebImage() const { return hasWebImage_; }
    const ui::ImagePtr& originalImage() const { return originalImage_; }
    const std::shared_ptr<ui::ImageView>& showImgView() const { return showImgView_; }
    const std::shared_ptr<ui::View>& ratioView() const { return ratioView_; }
    const std::shared_ptr<NewCropGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<NewCropperTopView>& topView() const { return topView_; }
    // The page "下一步" returns to (the page that opened the camera).
    void setReturnTo(const std::shared_ptr<ui::ViewController>& page) { returnTo_ = page; }

    // The status bar stays hidden while this page is in front.
    bool prefersStatusBarHidden() const override { return true; }
    // Shows record `index` for editing.
    void selectIndex(long index);
    // The photo's frame in the window for a picture of that shape.
    static ui::Rect fittedFrame(const ui::Image& picture, double side);
    // Moves the photo by a drag step, slower the farther it is off centre.
    void panBy(ui::Point translation);
    // The drag ended: back inside the window, then the visible square is the crop.
    void panEnded();
    void uplodeSmallImage();
    // The finishing steps of "下一步".
    void finish();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void initView();
    void resetImageView(const ui::ImagePtr& picture);
    void confirm();
    ui::Rect handleBorderOverflow(ui::Rect frame) const;

    DataResultPtr items_;
    long index_ = 0;
    bool hasWebImage_ = false;
    ui::ImagePtr originalImage_;
    std::shared_ptr<ui::ImageView> showImgView_;
    std::shared_ptr<ui::View> ratioView_;
    std::shared_ptr<NewCropGridView> gridView_;
    std::shared_ptr<NewCropperTopView> topView_;
    std::shared_ptr<ui::View> stripArea_;
    Callback callback_;
    std::weak_ptr<ui::ViewController> returnTo_;
};
