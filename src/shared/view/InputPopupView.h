#pragma once

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class InputPopupViewDelegate;

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// A modal one-line input dialog: a title, an input, "取消" and "确定" in a
// white box over a dim mask. It is shown once and closed once; its delegate
// may keep it open after either button. Return presses "确定" and Escape
// "取消", from its input too.
class InputPopupView : public ui::View, public KeyboardNotificationsDelegate, public ui::KeyedDialog {
public:
    InputPopupView();
    ~InputPopupView() override;
    static std::shared_ptr<InputPopupView> create(std::weak_ptr<InputPopupViewDelegate> delegate);
    std::string className() const override { return "InputPopupView"; }

    void show();
    void close();
    bool hasShow() const { return hasShow_; }
    bool hasClose() const { return hasClose_; }

    std::string title() const;
    void setTitle(const std::string& title);
    std::string inputText() const;
    void setInputText(const std::string& text);
    std::string inputPlaceholder() const;
    void setInputPlaceholder(const std::string& text);
    std::string okButtonText() const;
    void setOkButtonText(const std::string& text);
    std::string cancelButtonText() const;
    void setCancelButtonText(const std::string& text);

    const std::shared_ptr<ui::View>& box() const { return box_; }
    const std::shared_ptr<ui::TextField>& input() const { return input_; }
    const std::shared_ptr<ui::Button>& okButton() const { return ok_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<ui::View>& maskView() const { return mask_; }

    void onOK();
    void onCancel();
    bool pressDefaultButton() override;
    bool pressCancelButton() override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;

private:
    void build();
    void centreBox();

    std::shared_ptr<ui::View> mask_;
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::TextField> input_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> ok_;
    bool hasShow_ = false;
    bool hasClose_ = false;
    std::weak_ptr<InputPopupViewDelegate> delegate_;
};
