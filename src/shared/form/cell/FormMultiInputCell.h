#pragma once

#include "FormTitleValueCell.h"

#include "shared/form/pages/FormMultiInputViewControllerDelegate.h"

#include "kit/data/model/DataValue.h"

#include <memory>

namespace ui {
class Button;
}

// Cell type 17: a long text's row. It shows the title and how many
// characters were entered; a tap opens the full-page input with the row's
// value, and done stores the text back as the row's value.
class FormMultiInputCell : public FormTitleValueCell, public FormMultiInputViewControllerDelegate {
public:
    std::string className() const override { return "FormMultiInputCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void onFormMultiInputViewController(FormMultiInputViewController& page, const std::string& inputText) override;

    const std::shared_ptr<ui::Button>& button() const { return button_; }

private:
    void openInput();

    std::shared_ptr<ui::Button> button_;
    // The row the open page edits: the text goes back to it even when the
    // cell shows another row by then, so the cell holds it (a row read from a
    // reply lives only while someone holds it).
    DataItemPtr editingRow_;
};
