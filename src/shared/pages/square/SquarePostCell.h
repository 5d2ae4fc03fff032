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

// The body of a square post that the square's list and a personal home draw
// alike: the share button, the text, the cover picture, the praise and
// comment buttons between their lines, and what the buttons do. Each row
// adds its own head above the body.
class SquarePostCell : public DataTableCell, public SquareButtonViewDelegate {
public:
    static constexpr double kBandHeight = 10;
    static constexpr double kButtonHeight = 25;
    static constexpr double kGoldenRatio = 0.618;

    // The body's height from the top of the text: the text and the cover when
    // the post has them, the buttons and their lines.
    static double bodyHeight(const DataItem& post, double listWidth);

    std::shared_ptr<SquareButtonView> createButtonNice();
    std::shared_ptr<SquareButtonView> createButtonComment();
    std::shared_ptr<SquareButtonView> createButtonShare();
    void onTapSquareButtonView(SquareButtonView& button) override;
    void onAddNice();
    void onAddComment();
    void onAddShare();

    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& coverImage() const { return coverImage_; }
    const std::shared_ptr<SquareButtonView>& niceButton() const { return niceButton_; }
    const std::shared_ptr<SquareButtonView>& commentButton() const { return commentButton_; }
    const std::shared_ptr<SquareButtonView>& shareButton() const { return shareButton_; }

protected:
    struct BodyLook {
        // The comment button of a post already commented on takes no touches.
        bool commentClosedWhenCommented = false;
        // A praise tells the square ("SquareDetailViewAddNiceNotify").
        bool praiseTellsTheSquare = false;
    };
    explicit SquarePostCell(BodyLook look)
        : look_(look)
    {
    }

    // The list's width, or 375 before the row has a list.
    double rowWidth() const;
    // Adds the body's views to `into` after the row's head: the share button
    // at `shareTop` and the cover at `coverTop` until the first fill.
    void buildPostBody(ui::View& into, double width, double shareTop, double coverTop);
    // Places the body from `y` down and answers its bottom.
    double fillPostBody(const DataItem& post, double width, double y);

private:
    BodyLook look_;
    std::shared_ptr<SquareButtonView> shareButton_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ImageView> coverImage_;
    std::shared_ptr<ui::View> horizontalLine_;
    std::shared_ptr<SquareButtonView> niceButton_;
    std::shared_ptr<ui::View> verticalLine_;
    std::shared_ptr<SquareButtonView> commentButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
