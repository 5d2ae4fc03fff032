#pragma once

#include "shared/pages/square/SquarePostCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A post of the square's list: the poster's picture, name and time on a
// white panel above the post's body. The head picture opens the poster's
// personal home; the comment button takes touches whatever the post's mark.
class SquareListCell : public SquarePostCell {
public:
    SquareListCell()
        : SquarePostCell(BodyLook { .commentClosedWhenCommented = false, .praiseTellsTheSquare = false })
    {
    }
    std::string className() const override { return "SquareListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height for a post at a list width.
    static double heightForPost(const DataItem& post, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    void onIconTap();

    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
