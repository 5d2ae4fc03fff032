#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class UIGifImageView;

namespace ui {
class Label;
}

// "积分商城": the points store is not open yet; the page says so.
class PointStoreViewController : public BaseViewController {
public:
    std::string className() const override { return "PointStoreViewController"; }

    static std::shared_ptr<PointStoreViewController> openPointStoreViewController(
        const std::shared_ptr<ui::ViewController>& from);
    // The animated picture of the points pages, from the package.
    static std::shared_ptr<UIGifImageView> pointPicture(const ui::Rect& frame);

    const std::shared_ptr<UIGifImageView>& gifView() const { return gifView_; }
    const std::shared_ptr<ui::Label>& messageContent() const { return messageContent_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<UIGifImageView> gifView_;
    std::shared_ptr<ui::Label> messageContent_;
};
