#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// "邀请家长": gifts a parent the accident insurance by nickname and phone;
// the invitation service fetches the text and offers WeChat or SMS. The page
// stays open with its values either way.
class InsuranceInviteViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    // The invitation type of an insurance gift.
    static constexpr std::int32_t kInviteInsurance = 3;

    std::string className() const override { return "InsuranceInviteViewController"; }

    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    std::shared_ptr<ui::Button> inviteButton_;
};
