#pragma once

#include "kit/listview/DataTableCell.h"
#include "shared/pages/square/SquareButtonViewDelegate.h"

#include <memory>

class SquareButtonView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A post of the square's list: the poster's picture, name and time with a
// share button, the text, the cover picture, and the praise and comment
// buttons. The head picture opens the poster's personal home.
class SquareListCell : public DataTableCell, public SquareButtonViewDelegate {
public:
    std::string className() const override { return "SquareListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height for a post at a list width.
    static double heightForPost(const DataItem& post, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    std::shared_ptr<SquareButtonView> createButtonNice();
    std::shared_ptr<SquareButtonView> createButtonComment();
    std::shared_ptr<SquareButtonView> createButtonShare();
    void onTapSquareButtonView(SquareButtonView& button) override;
    void onIconTap();
    void onAddNice();
    void onAddComment();
    void onAddShare();

    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& coverImage() const { return coverImage_; }
    const std::shared_ptr<SquareButtonView>& niceButton() const { return niceButton_; }
    const std::shared_ptr<SquareButtonView>& commentButton() const { return commentButton_; }
    const std::shared_ptr<SquareButtonView>& shareButton() const { return shareButton_; }

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ImageView> coverImage_;
    std::shared_ptr<ui::View> horizontalLine_;
    std::shared_ptr<SquareButtonView> niceButton_;
    std::shared_ptr<ui::View> verticalLine_;
    std::shared_ptr<SquareButtonView> commentButton_;
    std::shared_ptr<SquareButtonView> shareButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
