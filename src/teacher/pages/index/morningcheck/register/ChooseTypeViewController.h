#pragma once

#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// The organisation staff's chooser: the arrival register or the leave approvals.
class ChooseTypeViewController : public BaseViewController {
public:
    std::string className() const override { return "ChooseTypeViewController"; }

    void openmomingCheck();
    void openLeave();

    const std::shared_ptr<ui::ImageView>& momingCheckButton() const { return momingCheckButton_; }
    const std::shared_ptr<ui::ImageView>& leaveButton() const { return leaveButton_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::ImageView> momingCheckButton_;
    std::shared_ptr<ui::ImageView> leaveButton_;
};
