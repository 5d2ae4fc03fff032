#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// "邀请亲友": a relative's or friend's nickname and phone number; the service
// adds the friend, or asks for an invitation to a number it does not know.
class AddContactViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    // Posted when the service accepted the friend; the friend pickers reload on it.
    static constexpr const char* kNotify = "AddContactViewControllerNotify";
    // The invitation type of a friend.
    static constexpr std::int32_t kInviteFriend = 4;

    std::string className() const override { return "AddContactViewController"; }

    void setupFormSettings();
    void setupFormData();
    void createFooterView();
    void submitData() override;

    const std::shared_ptr<FormView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

protected:
    void viewDidLoad() override;

private:
    void onReply(const DataResultPtr& result, const std::string& nickName, const std::string& phone);

    std::shared_ptr<FormView> listView_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    std::shared_ptr<ui::Button> inviteButton_;
    std::shared_ptr<DataSilentLoader> request_;
};
