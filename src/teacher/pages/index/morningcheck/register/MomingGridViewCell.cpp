#include "MomingGridViewCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageMine.h"
#include "shared/util/ViewUtil.h"

#include <cmath>

ui::Size MomingGridViewCell::sizeForCell()
{
    const double w = std::floor((ui::Screen::kWidth - 40) / 4);
    return { w, w + 24 };
}

std::string MomingGridViewCell::colourOf(const std::string& status)
{
    if (status == "2")
        return "#84CCC9";
    if (status == "3")
        return "#F9B552";
    return "#FE0000";
}

MomingGridViewCell::MomingGridViewCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    const ui::Size size = sizeForCell();
    const double w = size.width;
    setFrame({ { 0, 0 }, size });
    contentView().setFrame({ { 0, 0 }, size });
    square_ = ui::View::create({ 0, 0, w + 4, w + 4 });
    contentView().addSubview(square_);
    photo_ = ui::ImageView::create({ 2, 2, w, w });
    photo_->setClipsToBounds(true);
    square_->addSubview(photo_);
    name_ = ViewUtil::labelBlack(15);
    name_->setTextAlignment(ui::TextAlignment::Center);
    const double nameHeight = name_->sizeThatFits({ w, 100 }).height;
    name_->setFrame({ (w + 4 - w) / 2, 2 + w + 2.5, w, nameHeight });
    contentView().addSubview(name_);
    selectIcon_ = ui::ImageView::create({ w - 25, 5, 16, 16 });
    selectIcon_->setHidden(true);
    square_->addSubview(selectIcon_);
    // The cell is the grid's own; the recogniser goes with it.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { onTouch(); }));
}

void MomingGridViewCell::bindCellData(const DataItemPtr& item, bool mode)
{
    item_ = item;
    editMode_ = mode;
    const std::string url = item ? item->getString("headImgUrl") : std::string();
    auto placeholder = ImageMine::mine_baby_square_headpic_default();
    if (url.empty()) {
        WebImageManager::sharedManager()->cancelCurrentImageLoad(photo_.get());
        photo_->setImage(placeholder);
    } else {
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(placeholder).error(placeholder).into(photo_);
    }
    name_->setText(item ? item->getString("studentName") : std::string());
    square_->setBackgroundColor(*UIColorORV::fromString(colourOf(item ? item->getString("status") : std::string())));
    showMark();
}

void MomingGridViewCell::onTouch()
{
    if (editMode_ && item_)
        item_->setBool(!item_->getBool(kSelectedKey), kSelectedKey);
    showMark();
}

void MomingGridViewCell::showMark()
{
    if (!editMode_) {
        selectIcon_->setHidden(true);
        return;
    }
    selectIcon_->setHidden(false);
    selectIcon_->setImage(
        item_ && item_->getBool(kSelectedKey) ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
}
