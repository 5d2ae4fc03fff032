#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A comment under a square post: the writer's picture, name and date, and
// the text. A tap puts the focus into the page's comment input.
class SquareDetailCommentCell : public DataTableCell {
public:
    std::string className() const override { return "SquareDetailCommentCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForComment(const DataItem& comment, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

private:
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
