#include "ChatDetailMineCell.h"

#include "ChatDetailCellDelegate.h"
#include "ChatImageView.h"

#include "kit/category/UIView+AdjustPosition.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageSns.h"
#include "shared/view/ChatVoiceMessageButton.h"
#include "shared/view/LittleVideoView.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ui::ImagePtr ChatDetailMineCell::buildBackgroundImage()
{
    return UIImageORV::resizableImageWithInsetOfLeft(ImageSns::chat_box_bg_mine(), 10, 24, 17, 10);
}

void ChatDetailMineCell::bindCellView()
{
    isMine_ = true;
    ChatDetailBaseCell::bindCellView();
    double width = listWidth();
    UIViewMisc::setLeft(*headFrame_, width - 10 - kHeadFrameSize);
    UIViewMisc::setRight(*contentBg_, headFrame_->frame().x() - 5);
    UIViewMisc::setLeft(*contentLabel_, 10);
    UIViewMisc::setLeft(*chatImageView_, 12);
    nickNameLabel_->setTextAlignment(ui::TextAlignment::Right);
}

void ChatDetailMineCell::bindCellData()
{
    ChatDetailBaseCell::bindCellData();
}

void ChatDetailMineCell::layoutSubviews()
{
    ChatDetailBaseCell::layoutSubviews();
    UIViewMisc::setRight(*contentBg_, headFrame_->frame().x() - 5);
    chatImageView_->setFrame({ 9, 10, 105, 105 });
    UIViewMisc::setLeft(*videoView_, 10);
    if (!nickNameLabel_->text().empty()) {
        double right = headFrame_->frame().x() - 15;
        UIViewMisc::setWidth(*nickNameLabel_, right - 10);
        UIViewMisc::setLeft(*nickNameLabel_, 10);
    }
}
