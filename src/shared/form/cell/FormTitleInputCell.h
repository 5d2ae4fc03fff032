#pragma once

#include "kit/listview/FlatTableCell.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 7: a title and a right-aligned single-line input whose text is
// the row's value. Return moves the keyboard to the next input of the
// section, or asks the page to submit after the last one.
class FormTitleInputCell : public FlatTableCell, public ui::TextFieldDelegate {
public:
    std::string className() const override { return "FormTitleInputCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::TextField>& input() const { return input_; }

protected:
    // The title's width: its text's (the left-aligned variant: five characters).
    virtual double titleWidth() const;
    virtual ui::TextAlignment inputAlignment() const { return ui::TextAlignment::Right; }

private:
    void onEditingChanged();

    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::TextField> input_;
};
