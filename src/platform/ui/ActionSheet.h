#pragma once

#include "KeyedDialog.h"
#include "View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class Button;

// Optional hooks of an action sheet's delegate.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, int buttonIndex) { }
};

// A list of choices that slides up from the bottom of a window over a dim
// mask, without a title. The destructive button comes first (index 0 when
// given), then the others in order, then the cancel button apart at the
// bottom. A tap on a button (or on the mask, as cancel) tells the delegate
// and closes the sheet; closing it from code tells nobody.
class ActionSheet : public View, public KeyedDialog {
public:
    ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
        std::optional<std::string> destructiveButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});
    static std::shared_ptr<ActionSheet> create(std::weak_ptr<ActionSheetDelegate> delegate,
        std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "ActionSheet"; }

    // Adds a choice above the cancel button; returns its index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(titles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setClickHandler(std::function<void(ActionSheet&, int)> handler) { clicked_ = std::move(handler); }

    // Shows the sheet over the window of `view` (the key window when `view` has none).
    void showInView(View& view);
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    bool isVisible() const { return superview() != nullptr; }
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    void layoutSubviews() override;
    // Return: the first choice that is neither cancel nor destructive;
    // Escape: the cancel button, as a tap on the mask.
    bool pressDefaultButton() override;
    bool pressCancelButton() override;

private:
    void build();
    void tapped(int index);

    std::vector<std::string> titles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::function<void(ActionSheet&, int)> clicked_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace ui
