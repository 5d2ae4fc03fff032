#include "CoursewareRankCell.h"

#include "CoursewareLook.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/Setting.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void CoursewareRankCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    setLeftPadding(0.01);
    titleLabel_ = ViewUtil::labelBlack(14);
    titleLabel_->setTextColor(CoursewareLook::colour("#333333"));
    contentView().addSubview(titleLabel_);
    tick_ = ui::ImageView::create({ 11, (kHeight - 14) / 2, 13, 14 });
    tick_->setImage(ImageCommon::common_right_icon());
    tick_->setHidden(true);
    contentView().addSubview(tick_);
}

void CoursewareRankCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    titleLabel_->setText(item ? item->getString("value") : std::string());
    titleLabel_->sizeToFit();
    auto frame = titleLabel_->frame();
    frame.origin.x = 35;
    frame.size.width = listWidth() - 45;
    frame.origin.y = (kHeight - frame.size.height) / 2;
    titleLabel_->setFrame(frame);
    setHighlighted(false);
}

void CoursewareRankCell::setHighlighted(bool highlighted, bool animated)
{
    FlatTableCell::setHighlighted(highlighted, animated);
    if (!titleLabel_)
        return;
    tick_->setHidden(!highlighted);
    titleLabel_->setTextColor(highlighted ? Setting::themeColor() : CoursewareLook::colour("#333333"));
    setBgColor(highlighted ? CoursewareLook::colour("#F2F2F2") : ui::Color::white());
}
