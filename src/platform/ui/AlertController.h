#pragma once

#include "ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;
class Label;

enum class AlertControllerStyle { ActionSheet = 0, Alert = 1 };
enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void()> handler;
};

// A page presented over the current one (which stays on screen underneath)
// that shows a title, a message and one button per action, as a centred
// dialog or as a sheet from the bottom. Choosing an action dismisses the
// page, then runs the action's handler.
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> create(
        std::string title, std::string message, AlertControllerStyle style = AlertControllerStyle::Alert);
    std::string className() const override { return "AlertController"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return actions_; }
    // The button of the action at `index` once the view is loaded (nullptr otherwise).
    std::shared_ptr<Button> buttonAtIndex(int index) const;
    // Chooses an action as its button does: dismisses, then runs the handler
    // (once; a second choice while dismissing does nothing).
    void chooseActionAtIndex(int index);
    // The desktop's keys: Return chooses the first default action (an alert
    // whose only actions cancel chooses that one), Escape the cancel action
    // (or an alert's only action). False when there is none.
    bool chooseDefaultAction();
    bool chooseCancelAction();

protected:
    void loadView() override;

private:
    bool chooseFirst(AlertActionStyle style);
    void buildButtons();
    void layoutBox();

    std::string title_;
    std::string message_;
    AlertControllerStyle style_;
    std::vector<AlertAction> actions_;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool chosen_ = false;
};

} // namespace ui
