#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class View;
} // namespace ui

// A detail of a member page: a small grey title with the value under it on
// as many lines as it needs; the section's last row closes with a hairline.
class MemberDetailCommentCell : public DataTableCell {
public:
    std::string className() const override { return "MemberDetailCommentCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

private:
    bool isLastRow() const;

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
    std::shared_ptr<ui::View> bottomLine_;
};
