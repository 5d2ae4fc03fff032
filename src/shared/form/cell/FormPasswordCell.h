#pragma once

#include "kit/listview/FlatTableCell.h"
#include "platform/ui/TextField.h"

#include <memory>

// Cell type 2: a secure input over the whole row, without title or star.
class FormPasswordCell : public FlatTableCell, public ui::TextFieldDelegate {
public:
    std::string className() const override { return "FormPasswordCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& input() const { return input_; }

private:
    std::shared_ptr<ui::TextField> input_;
};
