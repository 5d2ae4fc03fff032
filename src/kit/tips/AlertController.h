#pragma once

#include "platform/ui/AlertController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AlertController;

// Told which button of an alert controller was chosen; optional.
class AlertControllerDelegate {
public:
    virtual ~AlertControllerDelegate() = default;
    virtual void clickedButtonAtIndex(AlertController&, int buttonIndex) { }
};

// A confirmation titled "信息确认" with one default button per title, shown
// over the page that raises it; the delegate hears the chosen index after the
// dialog has gone.
class AlertController : public ui::AlertController {
public:
    AlertController(std::string message, ui::AlertControllerStyle style);
    static std::shared_ptr<AlertController> alertControllerWithMessage(
        std::string message, ui::AlertControllerStyle style);
    static std::shared_ptr<AlertController> alertControllerWithMessage(
        std::string message, std::vector<std::string> actionTitles, ui::AlertControllerStyle style);
    std::string className() const override { return "AlertController"; }

    const std::vector<std::string>& actionTitles() const { return actionTitles_; }
    void setActionTitles(std::vector<std::string> titles) { actionTitles_ = std::move(titles); }
    std::shared_ptr<AlertControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void addActionWithTitle(std::string title, std::function<void()> handler);
    void selectActionAtIndex(int index);
    // Presents the dialog, animated, over `from` (the page that raises it);
    // false when there is none or it cannot present now.
    bool show(const std::shared_ptr<ui::ViewController>& from);

protected:
    void viewDidLoad() override;

private:
    std::vector<std::string> actionTitles_;
    std::weak_ptr<AlertControllerDelegate> delegate_;
};
