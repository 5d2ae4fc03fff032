#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class TagBoard;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A famous school or expert: name, picture, an introduction that flows
// around the picture, and the first courseware with its tags and a link to
// all of them.
class eliteSchoolCell : public DataTableCell {
public:
    std::string className() const override { return "eliteSchoolCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The picture's side P at a list width: W x 347 / 750.
    static double pictureWidth(double listWidth);
    // How many bytes of `text` fit beside the picture (14-pt lines at
    // `width`, no taller than `height`); the rest flows below it at full width.
    static std::size_t besideLength(const std::string& text, double width, double height);
    // The introduction's height with the picture's rectangle left out.
    static double introductionHeight(const std::string& text, double listWidth);

    void bindCellView() override;
    void bindCellData() override;
    void showMore();
    void onCoursewareTitle();
    // The picture's rectangle in the introduction's coordinates.
    ui::Rect exclusionPath() const;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& besideLabel() const { return besideLabel_; }
    const std::shared_ptr<ui::Label>& belowLabel() const { return belowLabel_; }
    const std::shared_ptr<ui::ImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<ui::Label>& moreLabel() const { return moreLabel_; }
    const std::shared_ptr<ui::Label>& coursewareTitle() const { return coursewareTitle_; }
    const std::shared_ptr<TagBoard>& tagBoard() const { return tagBoard_; }
    const std::shared_ptr<ui::View>& divider() const { return divider_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<ui::View> textView_;
    std::shared_ptr<ui::Label> besideLabel_;
    std::shared_ptr<ui::Label> belowLabel_;
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::View> mark_;
    std::shared_ptr<ui::Label> moreLabel_;
    std::shared_ptr<ui::ImageView> moreIcon_;
    std::shared_ptr<ui::Label> coursewareTitle_;
    std::shared_ptr<TagBoard> tagBoard_;
    std::shared_ptr<ui::View> divider_;
};
