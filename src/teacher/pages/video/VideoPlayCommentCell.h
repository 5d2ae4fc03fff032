#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One comment under a video: the round head picture, the nick name, the
// date on the right and the comment's text below.
class VideoPlayCommentCell : public FlatTableCell {
public:
    std::string className() const override { return "VideoPlayCommentCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::ImageView>& headView() const { return head_; }
    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickName_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return date_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return content_; }

private:
    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> nickName_;
    std::shared_ptr<ui::Label> date_;
    std::shared_ptr<ui::Label> content_;
};
