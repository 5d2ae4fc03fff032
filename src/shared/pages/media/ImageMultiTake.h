#pragma once

#include "CurrentTakePhotoView.h"
#include "ImageMultiGridView.h"

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <functional>
#include <memory>
#include <string>

// A page that opens the multi-shot camera for a post with a cover (the class
// news and activity editors) derives from this, so the camera hints that the
// first photo becomes the cover.
class CoverPhotoEditorPage {
public:
    virtual ~CoverPhotoEditorPage() = default;
};

// The multi-shot camera: square photos taken one after another or added from
// the album, shown in a strip under the camera, viewed or deleted there;
// "下一步" goes on to the photo editor, which hands the caller the list.
// Pictures the caller already uploaded stay out of the strip.
class ImageMultiTake : public BaseViewController,
                       public CurrentTakePhotoViewDelegate,
                       public ImageMultiGridViewSelectDelegate {
public:
    static constexpr int kMaxPhotos = 15;
    using Callback = std::function<void(DataItemArrayPtr items, bool hasWebImage)>;

    static void showMultiTakeWithItems(const std::shared_ptr<ui::ViewController>& from, const DataResultPtr& items,
        long count, const std::string& tips, Callback callback);

    std::string className() const override { return "ImageMultiTake"; }
    const DataResultPtr& mediaItems() const { return mediaItems_; }
    long maxPhotos() const { return maxPhotos_; }
    bool hasWebImage() const { return hasWebImage_; }
    bool showTips() const { return showTips_; }
    const std::string& tips() const { return tips_; }
    const std::shared_ptr<CurrentTakePhotoView>& takePhotoView() const { return takePhotoView_; }
    const std::shared_ptr<ImageMultiGridView>& gridView() const { return gridView_; }

    // The status bar stays hidden while this page is in front.
    bool prefersStatusBarHidden() const override { return true; }
    bool localAlbumBtn(CurrentTakePhotoView& view, ui::Button& button) override;
    bool didTakePicture(CurrentTakePhotoView& view, const ui::ImagePtr& picture, ui::Button& button) override;
    bool nextBtn(CurrentTakePhotoView& view, ui::Button& button) override;
    void selectItem(const DataItemPtr& item, int type) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The photos the strip may still take: the caller's room, at most 15 in
    // all, less the photos held.
    long remainder() const;
    void stripChanged();

    DataResultPtr mediaItems_;
    long maxPhotos_ = 0;
    long capacity_ = kMaxPhotos;
    bool hasWebImage_ = false;
    bool showTips_ = false;
    std::string tips_;
    Callback callback_;
    std::weak_ptr<ui::ViewController> opener_;
    std::shared_ptr<CurrentTakePhotoView> takePhotoView_;
    std::shared_ptr<ImageMultiGridView> gridView_;
};
