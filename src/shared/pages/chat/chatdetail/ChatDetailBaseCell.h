#pragma once

#include "kit/listview/DataTableCell.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

class ChatDetailCellDelegate;
class ChatImageView;
class ChatVoiceMessageButton;
class LittleVideoView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A message bubble with the sender's head picture, an optional time line and
// nickname. The bubble holds text with an optional picture, a voice clip or a
// short video; the subclasses put it on the right (own messages) or the left.
// Tapping the head picture offers to see only that sender or to message them.
class ChatDetailBaseCell : public DataTableCell, public ui::ActionSheetDelegate {
public:
    static constexpr double kHeadFrameSize = 51;
    static constexpr double kHeadSize = 43;
    static constexpr double kTextFont = 14;
    static constexpr double kVoiceWidth = 86;
    static constexpr double kVoiceHeight = 41;
    static constexpr double kMinBubbleHeight = 44;

    std::string className() const override { return "ChatDetailBaseCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row height of a message record in a list of that width.
    static double heightForItem(const DataItem& item, double listWidth);
    // A guess at `heightForItem` that measures no text (the height kept from
    // an earlier measure when there is one): the text's lines are guessed
    // from its characters, `glyph` being one wide character of the bubble's font.
    static double estimatedHeightForItem(const DataItem& item, double listWidth, ui::Size glyph);
    // The width and line height of one wide character of the bubble's font.
    static ui::Size textGlyphSize();

    void bindCellView() override;
    void bindCellData() override;
    // Sizes the bubble and its text for the record's text and pictures.
    void layoutContent();
    void layoutSubviews() override;
    // The stretchable bubble picture; the base has none.
    virtual ui::ImagePtr buildBackgroundImage() { return nullptr; }

    void onIconTap();
    void onPlayerTap();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    double contentBgMaxWidth() const { return contentBgMaxWidth_; }
    bool isMine() const { return isMine_; }

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<ui::ImageView>& headFrame() const { return headFrame_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::ImageView>& contentBg() const { return contentBg_; }
    const std::shared_ptr<ChatImageView>& chatImageView() const { return chatImageView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<LittleVideoView>& videoView() const { return videoView_; }
    const std::shared_ptr<ChatVoiceMessageButton>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::ActionSheet>& iconSheet() const { return iconSheet_; }

protected:
    // The conversation screen the list belongs to, or nullptr.
    std::shared_ptr<ChatDetailCellDelegate> chatController() const;
    // Where the bubble's top lies (below the time line and the nickname).
    double bubbleTop() const;

    bool isMine_ = false;
    double contentBgMaxWidth_ = 0;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> nickNameLabel_;
    std::shared_ptr<ui::ImageView> headFrame_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::ImageView> contentBg_;
    std::shared_ptr<ChatImageView> chatImageView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<LittleVideoView> videoView_;
    std::shared_ptr<ChatVoiceMessageButton> voiceButton_;
    std::shared_ptr<ui::ActionSheet> iconSheet_;
    bool iconSheetHasProfile_ = false;
};
