#pragma once

#include "SquareButtonViewDelegate.h"

#include "kit/listview/DataTableCell.h"

#include <memory>

class SquareButtonView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A post on a personal home: the time with a share button, the text, the
// cover picture, and the praise and comment buttons; the poster is the
// page's header, so the row shows no picture or name.
class PersonalHomeCell : public DataTableCell, public SquareButtonViewDelegate {
public:
    std::string className() const override { return "PersonalHomeCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForPost(const DataItem& post, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    std::shared_ptr<SquareButtonView> createButtonNice();
    std::shared_ptr<SquareButtonView> createButtonComment();
    std::shared_ptr<SquareButtonView> createButtonShare();
    void onTapSquareButtonView(SquareButtonView& button) override;
    void onAddNice();
    void onAddComment();
    void onAddShare();

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& coverImage() const { return coverImage_; }
    const std::shared_ptr<SquareButtonView>& niceButton() const { return niceButton_; }
    const std::shared_ptr<SquareButtonView>& commentButton() const { return commentButton_; }
    const std::shared_ptr<SquareButtonView>& shareButton() const { return shareButton_; }

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<SquareButtonView> shareButton_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ImageView> coverImage_;
    std::shared_ptr<ui::View> horizontalLine_;
    std::shared_ptr<SquareButtonView> niceButton_;
    std::shared_ptr<ui::View> verticalLine_;
    std::shared_ptr<SquareButtonView> commentButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
