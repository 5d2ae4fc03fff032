#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AppShareGridView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// "邀请好友使用Orvalis": three share channels above the download QR code.
class AppShareViewController : public BaseViewController {
public:
    std::string className() const override { return "AppShareViewController"; }

    // What the QR code holds: the application's download address.
    static std::string downloadAddress();

    const std::shared_ptr<AppShareGridView>& gridView() const { return grid_; }
    const std::shared_ptr<ui::Label>& captionLabel() const { return caption_; }
    const std::shared_ptr<ui::ImageView>& qrCodeView() const { return qrCode_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<AppShareGridView> grid_;
    std::shared_ptr<ui::Label> caption_;
    std::shared_ptr<ui::ImageView> qrCode_;
};
