#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the messages tab: the conversation's picture, its name (coloured
// by kind), up to two lines of the latest message and the time at the right.
// The chat-with-parents list builds on it.
class MessageListCell : public FlatTableCell {
public:
    static constexpr double kPictureSize = 50;
    static constexpr double kMargin = 10;
    static constexpr double kMinHeight = 70;

    std::string className() const override { return "MessageListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
