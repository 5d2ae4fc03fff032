#pragma once

#include "teacher/pages/message/MessageListCell.h"

#include <memory>

class DividingView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// One conversation of the chat-with-parents list: the round head picture on
// its frame, an unread badge over the picture's corner, the title, the last
// message and its time; a divider below instead of the row lines.
class ChatMessageListCell : public MessageListCell {
public:
    static constexpr double kFrameOutset = 4.5;
    static constexpr double kBadgeSize = 15;
    static constexpr double kBadgeTop = 8;
    static constexpr double kContentGap = 10;

    std::string className() const override { return "ChatMessageListCell"; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& iconBackImage() const { return iconBackImage_; }
    const std::shared_ptr<ui::View>& countimageView() const { return countimageView_; }
    const std::shared_ptr<ui::Label>& count() const { return count_; }
    const std::shared_ptr<ui::Label>& date() const { return timeLabel(); }

private:
    std::shared_ptr<ui::ImageView> iconBackImage_;
    std::shared_ptr<ui::View> countimageView_;
    std::shared_ptr<ui::Label> count_;
    std::shared_ptr<DividingView> dividing_;
};
