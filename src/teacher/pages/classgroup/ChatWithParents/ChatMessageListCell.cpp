#include "ChatMessageListCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "shared/image/ImageSns.h"
#include "shared/view/DividingView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kChatRowBadgeFont = 9;
constexpr double kChatRowLineHeight = 0.5;
constexpr double kChatRowTimeRight = 10;

} // namespace

void ChatMessageListCell::bindCellView()
{
    MessageListCell::bindCellView();
    setShowTopLine(false);

    const ui::Rect head = headImageView()->frame();
    headImageView()->layer().cornerRadius = head.size.width / 2;
    iconBackImage_ = ui::ImageView::create({ head.origin.x - kFrameOutset, head.origin.y - kFrameOutset,
        head.size.width + 2 * kFrameOutset, head.size.height + 2 * kFrameOutset });
    iconBackImage_->setImage(ImageSns::classring_chat_address_book_headpic());
    contentView().insertSubviewBelow(iconBackImage_, headImageView().get());

    countimageView_ = ui::View::create({ head.maxX() - kBadgeSize, kBadgeTop, kBadgeSize, kBadgeSize });
    countimageView_->setBackgroundColor(*UIColorORV::fromString("F47566"));
    countimageView_->layer().cornerRadius = kBadgeSize / 2;
    countimageView_->layer().borderWidth = 1;
    countimageView_->layer().borderColor = ui::Color::white();
    countimageView_->setClipsToBounds(true);
    contentView().addSubview(countimageView_);

    count_ = ui::Label::create({ 0, 0, kBadgeSize, kBadgeSize });
    count_->setFont(ui::Font::systemFont(kChatRowBadgeFont));
    count_->setTextColor(ui::Color::white());
    count_->setTextAlignment(ui::TextAlignment::Center);
    count_->setBackgroundColor(ui::Color::clear());
    countimageView_->addSubview(count_);

    timeLabel()->setTextColor(*UIColorORV::fromString("#999999"));

    // The divider takes the place of the row's own lines.
    bottomLine()->setHidden(true);
    dividing_ = DividingView::initWithFrame({ 0, 0, ui::Screen::kWidth, kChatRowLineHeight });
    addSubview(dividing_);
}

void ChatMessageListCell::bindCellData()
{
    MessageListCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    nameLabel()->setText(item->getString("nickName"));
    nameLabel()->sizeToFit();
    contentLabel()->sizeToFit();
    timeLabel()->sizeToFit();
    UIViewMisc::setRight(*timeLabel(), listWidth() - kChatRowTimeRight);

    const std::string unread = item->getString("count");
    count_->setText(unread);
    countimageView_->setHidden(unread.empty());
    setNeedsLayout();
}

void ChatMessageListCell::layoutSubviews()
{
    MessageListCell::layoutSubviews();
    if (!nameLabel())
        return;
    UIViewMisc::setTop(*contentLabel(), nameLabel()->frame().maxY() + kContentGap);
    UIViewMisc::setTop(*dividing_, bounds().size.height - kChatRowLineHeight);
}
