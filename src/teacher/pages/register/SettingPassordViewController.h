#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class View;
} // namespace ui

// Page 4 of the start-up registration: the password twice; the whole
// registration record goes to the service, which makes the account and
// answers its session, and the user is logged in.
class SettingPassordViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    // Despite its name it takes the registration record.
    static std::shared_ptr<SettingPassordViewController> openWithPhone(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& postItem);
    std::string className() const override { return "SettingPassordViewController"; }

    void submitPassword();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Back to the page below this one (the profile); see the registration close rule.
    void closeViewController(bool animated = true) override;

    const DataItemPtr& postItem() const { return postItem_; }
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::TextField>& confirmField() const { return confirmField_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

protected:
    void viewDidLoad() override;

private:
    DataItemPtr postItem_;
    std::shared_ptr<ui::View> passwordRow_;
    std::shared_ptr<ui::View> confirmRow_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::TextField> confirmField_;
    std::shared_ptr<ui::Button> confirmButton_;
    os::NotificationCenter::Token textObserver_;
};
