#pragma once

#include "shared/view/BaseViewController.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <optional>
#include <string>

class LaceView;
class UIPlaceHolderTextView;

namespace ui {
class Button;
class View;
} // namespace ui

// Writes a class notice, or changes the text of an existing one ("通知"):
// one large text box and "发布". A confirmation precedes the request; a
// successful publish or update posts "AddNoticePublishSuccess" and leaves.
// An edit's button stays grey until the notice's text has arrived, so a
// notice is never overwritten by the still empty box; a blank text is never
// sent.
class AddNoticeViewController : public BaseViewController, public ui::TextViewDelegate, public ui::AlertViewDelegate {
public:
    static constexpr const char* kPublishNotify = "AddNoticePublishSuccess";

    static std::shared_ptr<AddNoticeViewController> openAddNoticeViewControllerWithNoticeId(
        const std::shared_ptr<ui::ViewController>& from, const std::optional<std::string>& noticeId);
    std::string className() const override { return "AddNoticeViewController"; }

    // Loads the notice; nothing without an id.
    void setupDataWithNoticeId(const std::optional<std::string>& noticeId);
    // 1: grey and untouchable; any other type: green and touchable.
    static void buttonChangeType(int type, ui::Button& button);
    // "发布": asks "确认要发布？" (or "确认要更新？") first.
    void onSubmit();

    void textViewDidChange(ui::TextView& textView) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    const std::optional<std::string>& noticeId() const { return noticeId_; }
    void setNoticeId(std::optional<std::string> noticeId) { noticeId_ = std::move(noticeId); }
    bool isUpdate() const { return isUpdate_; }
    const DataItemPtr& detail() const { return detail_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<UIPlaceHolderTextView>& textView() const { return textView_; }
    const std::shared_ptr<LaceView>& lace() const { return lace_; }
    const std::shared_ptr<ui::Button>& submit() const { return submit_; }
    // The confirmation on screen, or nothing.
    std::shared_ptr<ui::AlertView> confirmation() const { return confirmation_.lock(); }
    bool isSending() const { return sending_; }

protected:
    void viewDidLoad() override;

private:
    void send();
    void layoutForPanelHeight(double panelHeight);

    std::optional<std::string> noticeId_;
    bool isUpdate_ = false;
    // An edit may be sent only once its text has arrived.
    bool loaded_ = false;
    bool sending_ = false;
    DataItemPtr detail_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<UIPlaceHolderTextView> textView_;
    std::shared_ptr<LaceView> lace_;
    std::shared_ptr<ui::Button> submit_;
    std::weak_ptr<ui::AlertView> confirmation_;
};
