#pragma once

#include "platform/services/PhotoAlbum.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

namespace media {

class Camera;
class CameraPreviewView;
class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The unedited picture, upright by its orientation; null when the camera
    // delivered nothing. The picker stays until its presenter dismisses it.
    virtual void didFinishPickingImage(ImagePickerController& picker, ui::ImagePtr image) = 0;
    virtual void didCancel(ImagePickerController& picker) = 0;
};

// The system's picture picker: the camera (a live preview, "拍照" and "取消")
// or the saved photos of the album (a grid of thumbnails, "取消"). Still
// pictures only. Presented by its caller, which dismisses it.
class ImagePickerController : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

    static std::shared_ptr<ImagePickerController> create(SourceType source);
    explicit ImagePickerController(SourceType source);
    ~ImagePickerController() override;
    std::string className() const override { return "ImagePickerController"; }

    // Whether the device offers the source (the camera: a camera exists).
    static bool isSourceTypeAvailable(SourceType source);

    SourceType sourceType() const { return source_; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The shutter and the cancel button (also what a tap on them does).
    void takePicture();
    void cancel();
    // The album's photos once loaded, in album order.
    const std::vector<services::PhotoAlbum::Asset>& assets() const { return assets_; }
    void pickAssetAtIndex(std::size_t index);
    bool isLoaded() const { return loaded_; }

    const std::shared_ptr<Camera>& camera() const { return camera_; }
    const std::shared_ptr<ui::CollectionView>& gridView() const { return grid_; }
    const std::shared_ptr<ui::Button>& shutterButton() const { return shutter_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void deliver(ui::ImagePtr image);
    void buildCamera();
    void buildAlbum();

    SourceType source_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<Camera> camera_;
    std::shared_ptr<CameraPreviewView> preview_;
    std::shared_ptr<ui::Button> shutter_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::vector<services::PhotoAlbum::Asset> assets_;
    bool loaded_ = false;
    bool capturing_ = false;
};

} // namespace media
