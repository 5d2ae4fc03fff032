#pragma once

#include "kit/listview/FlatTableCell.h"
#include "platform/ui/TextView.h"

#include <memory>

class UIPlaceHolderTextView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 4: a title over a 70-point text area whose trimmed text is the
// row's value; return inserts a line break. A disabled row shows its whole
// text, not editable.
class FormMultiEditCell : public FlatTableCell, public ui::TextViewDelegate {
public:
    std::string className() const override { return "FormMultiEditCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldEndEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;

    const std::shared_ptr<UIPlaceHolderTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }

protected:
    // The text area's height for an editable row.
    virtual double textAreaHeight() const { return 70; }
    // Height of the title part: one line + 15 with a title, else 10.
    static double topPartHeight(bool hasTitle);
    // The text area of a disabled row: the text's height within the list + 20.
    static double disabledTextHeight(const std::string& text, double listWidth);

private:
    void writeTrimmed(ui::TextView& textView);

    std::shared_ptr<UIPlaceHolderTextView> textView_;
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
};
