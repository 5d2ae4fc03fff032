#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One new praise or comment on the user's posts: who, the comment's text or
// the praise icon, when, and the post's first picture on the right.
class NewMessageListCell : public FlatTableCell {
public:
    std::string className() const override { return "NewMessageListCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height in a list that wide, kept in the record's "cellHeight".
    static double heightForRecord(DataItem& record, double listWidth);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    const std::shared_ptr<ui::ImageView>& praiseIcon() const { return praiseIcon_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& postImage() const { return postImage_; }

private:
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> commentLabel_;
    std::shared_ptr<ui::ImageView> praiseIcon_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> postImage_;
};
