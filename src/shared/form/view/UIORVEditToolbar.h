#pragma once

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Toolbar.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class ListView;

namespace ui {
class Button;
class Label;
} // namespace ui

// The bar that rides on the keyboard while a form is edited: previous and
// next step through the input rows of the list (indexed once, when the bar
// is made, so a page makes it after its rows), done closes the keyboard, and
// rows with a character limit show a counter that turns red past it. Unless
// the page handles it (`adjustInsetsByUser`), the list gets a bottom inset so
// its focused row can scroll above the keyboard.
class UIORVEditToolbar : public ui::Toolbar, public KeyboardNotificationsDelegate {
public:
    static std::shared_ptr<UIORVEditToolbar> initWithListView(const std::shared_ptr<ListView>& listView);
    UIORVEditToolbar();
    ~UIORVEditToolbar() override;
    std::string className() const override { return "UIORVEditToolbar"; }

    bool adjustInsetsByUser() const { return adjustInsetsByUser_; }
    void setAdjustInsetsByUser(bool byUser) { adjustInsetsByUser_ = byUser; }

    // Start or stop hearing the keyboard and editing anywhere in the app.
    void registerForKeyboardNotifications();
    void removeKeyboardNotifications();

    void focusOnIndex(std::ptrdiff_t index);
    void backItem();
    void nextItem();
    void doneButtonClicked();

    void toolbarEditBegin(ui::View& input);
    void toolbarEditChanged(ui::View& input);
    void toolbarEditEnd(ui::View& input);
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;

    std::shared_ptr<ListView> listView() const { return listView_.lock(); }
    const std::vector<ui::IndexPath>& arrayEditCellIndex() const { return arrayEditCellIndex_; }
    std::size_t currentFocusIndex() const { return currentFocusIndex_; }
    const std::optional<ui::IndexPath>& currentIndexPath() const { return currentIndexPath_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Button>& pickUpButton() const { return pickUpButton_; }
    const std::shared_ptr<ui::Label>& textCountLabel() const { return textCountLabel_; }

private:
    void build();
    void indexInputRows();
    void updateButtons();
    void makeCurrent(std::size_t index);
    void focusCurrentLater();
    void checkTextChanged(ui::View& input);
    // The input behind an editing notification: a text field or text view.
    static ui::View* inputOf(const os::Notification& notification);

    std::weak_ptr<ListView> listView_;
    std::vector<ui::IndexPath> arrayEditCellIndex_;
    std::size_t currentFocusIndex_ = 0;
    std::optional<ui::IndexPath> currentIndexPath_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Button> pickUpButton_;
    std::shared_ptr<ui::Label> textCountLabel_;
    bool adjustInsetsByUser_ = false;
    std::vector<os::NotificationCenter::Token> editObservers_;
};
