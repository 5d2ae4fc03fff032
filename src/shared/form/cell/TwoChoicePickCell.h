#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// The common body of the two-choice rows (sex, yes or no, kind of leave): a
// required mark, a title and the row's picker on the right. A subclass makes
// its picker, shows a code on it and hands a tapped code to `writeCode`.
class TwoChoicePickCell : public FlatTableCell {
public:
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }

protected:
    virtual std::shared_ptr<ui::View> makePicker() = 0;
    virtual void showCode(const std::string& code) = 0;
    // Writes a tapped choice's code as the row's value.
    void writeCode(const std::string& code);

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> picker_;
};
