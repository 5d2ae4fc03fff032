#pragma once

#include "KeyedDialog.h"
#include "View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;
class Window;

// Optional hooks of an alert's delegate.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // A button was tapped; the alert closes right after.
    virtual void clickedButtonAtIndex(AlertView&, int buttonIndex) { }
    virtual void didDismissWithButtonIndex(AlertView&, int buttonIndex) { }
};

// A dialog with a title, a message and buttons, shown in a window of its
// own above the app (alert level). The cancel button, when given, has index
// 0 and sits on the left of two; other buttons follow in order. A tap on a
// button tells the delegate (and the click handler) its index and closes the
// dialog; closing it from code tells nobody. The application keeps the
// dialog's window (and so the dialog) while it is shown.
class AlertView : public View, public KeyedDialog {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
        std::weak_ptr<AlertViewDelegate> delegate = {}, std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Runs after the delegate's `clickedButtonAtIndex`, for the same taps.
    void setClickHandler(std::function<void(AlertView&, int)> handler) { clicked_ = std::move(handler); }

    void show();
    // Closes the dialog without telling the delegate or the handler.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    bool isVisible() const { return !window_.expired(); }
    // The alert's window while it is shown.
    std::shared_ptr<Window> alertWindow() const { return window_.lock(); }
    // The buttons, by index.
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    void layoutSubviews() override;
    // Return: the first button other than cancel (the cancel button when it is
    // the only one); Escape: the cancel button, or the only button. A dialog
    // whose confirming button stands in the cancel button's place names its
    // keys' buttons itself.
    bool pressDefaultButton() override;
    bool pressCancelButton() override;
    void setKeyButtons(int defaultIndex, int cancelIndex)
    {
        keyDefault_ = defaultIndex;
        keyCancel_ = cancelIndex;
    }

private:
    void build();
    void buttonTapped(int index);
    void close();

    std::string title_;
    std::string message_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::function<void(AlertView&, int)> clicked_;
    std::weak_ptr<Window> window_;
    std::shared_ptr<View> box_;
    std::shared_ptr<View> textArea_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    int keyDefault_ = -1;
    int keyCancel_ = -1;
};

} // namespace ui
