#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

class CommonStarView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One rated comment: avatar, name, time, stars and the text.
class CoursewareCommentCell : public FlatTableCell {
public:
    std::string className() const override { return "CoursewareCommentCell"; }
    // The height of "content" in the 15-point font at the list's width - 22, plus 57.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<CommonStarView>& starView() const { return starView_; }

private:
    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<CommonStarView> starView_;
    std::shared_ptr<ui::Label> contentLabel_;
};
