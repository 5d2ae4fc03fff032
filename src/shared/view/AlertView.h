#pragma once

#include "platform/ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class TapGestureRecognizer;
}

// The system alert, except that a menu of buttons alone (no title, no
// message) closes on the first tap anywhere in its window, as the cancel
// button would, without telling the delegate of a click.
class AlertView : public ui::AlertView {
public:
    using ui::AlertView::AlertView;
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
        std::weak_ptr<ui::AlertViewDelegate> delegate = {}, std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});

    void show();

private:
    void outsideTapped(ui::TapGestureRecognizer& recognizer);

    std::shared_ptr<ui::TapGestureRecognizer> outsideTap_;
};
