#pragma once

#include "DoseViewController.h"

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace media {
class Camera;
class CameraPreviewView;
} // namespace media
namespace ui {
class Button;
class Image;
} // namespace ui
class MedicinePhotos;
class TwoTitleView;

// Photographs a child's medicine: each shot is uploaded at once and shown in
// the numbered strip; "确认" saves the photos as one of the day's medicine
// records and hands them to the delegate.
class ShootMedicineViewController : public BaseViewController {
public:
    static constexpr int kMaxPhotos = 9;

    static std::shared_ptr<ShootMedicineViewController> showShootMedicine(
        const std::weak_ptr<ShootMedicineDelegate>& delegate, const DataItemPtr& detail);
    ~ShootMedicineViewController() override;
    std::string className() const override { return "ShootMedicineViewController"; }

    // One shot of the still camera.
    void didTakePicture(const std::shared_ptr<const ui::Image>& picture);
    void onOK();
    void onCancel();
    void closeViewController(bool animated = true) override;
    void onClose(bool animated);
    // The shutter: takes a still from the camera.
    void takePicture();

    const DataItemArrayPtr& items() const { return items_; }
    const std::shared_ptr<MedicinePhotos>& photos() const { return photos_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<media::Camera>& camera() const { return camera_; }
    const std::shared_ptr<ui::Button>& shutter() const { return shutter_; }
    int uploadsRunning() const { return uploading_; }

protected:
    void viewDidLoad() override;

private:
    DataItemPtr detail_;
    std::weak_ptr<ShootMedicineDelegate> delegate_;
    DataItemArrayPtr items_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<media::Camera> camera_;
    std::shared_ptr<media::CameraPreviewView> preview_;
    std::shared_ptr<ui::Button> shutter_;
    std::shared_ptr<MedicinePhotos> photos_;
    int uploading_ = 0;
    bool saving_ = false;
    bool closed_ = false;
};
