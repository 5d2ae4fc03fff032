#pragma once

#include "DoseViewController.h"

#include "kit/data/model/DataValue.h"
#include "shared/pages/media/ContinuousCaptureDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace media {
class Camera;
}
namespace ui {
class Button;
class Image;
} // namespace ui
class ContinuousCaptureView;
class MedicinePhotos;
class TwoTitleView;

// Photographs a child's medicine with the still camera: each shot (an
// upright 1024 x 1024 square, also saved to the album) is uploaded at once
// and shown in the numbered strip; "确认" saves the photos as one of the
// day's medicine records and hands them to the delegate.
class ShootMedicineViewController : public BaseViewController, public ContinuousCaptureDelegate {
public:
    static constexpr int kMaxPhotos = 9;

    static std::shared_ptr<ShootMedicineViewController> showShootMedicine(
        const std::shared_ptr<ui::ViewController>& from, const std::weak_ptr<ShootMedicineDelegate>& delegate,
        const DataItemPtr& detail);
    ~ShootMedicineViewController() override;
    std::string className() const override { return "ShootMedicineViewController"; }

    // One shot of the still camera.
    void didTakePicture(ui::ImagePtr picture) override;
    void onOK();
    void onCancel();
    void closeViewController(bool animated = true) override;
    void onClose(bool animated);
    // The still camera's shutter.
    void takePicture();

    const DataItemArrayPtr& items() const { return items_; }
    const std::shared_ptr<MedicinePhotos>& photos() const { return photos_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<ContinuousCaptureView>& capture() const { return capture_; }
    const std::shared_ptr<media::Camera>& camera() const;
    const std::shared_ptr<ui::Button>& shutter() const;
    int uploadsRunning() const { return uploading_; }

protected:
    void viewDidLoad() override;

private:
    DataItemPtr detail_;
    std::weak_ptr<ShootMedicineDelegate> delegate_;
    DataItemArrayPtr items_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ContinuousCaptureView> capture_;
    std::shared_ptr<MedicinePhotos> photos_;
    int uploading_ = 0;
    bool saving_ = false;
    bool closed_ = false;
};
