#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// One status of the board's picker: a rounded coloured square with the
// status's name in white.
class CheckGirdViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CheckGirdViewCell";

    CheckGirdViewCell();
    std::string className() const override { return "CheckGirdViewCell"; }

    // A square, three to a row beside the submit button.
    static ui::Size sizeForCell();
    // The square's colour of a status name.
    static std::string colourOf(const std::string& title);

    void bindTitle(const std::string& title);
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
};
