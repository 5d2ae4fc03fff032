#include "SchoolCollectionViewCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

ui::Size SchoolCollectionViewCell::sizeForCell()
{
    return sizeForScreenWidth(ui::Screen::kWidth);
}

ui::Size SchoolCollectionViewCell::sizeForScreenWidth(double screenWidth)
{
    const double width = std::floor((screenWidth - 30) * 0.5);
    return { width, width * 0.618 };
}

void SchoolCollectionViewCell::bindCellView()
{
    contentView().setBackgroundColor(*UIColorORV::fromString("12B5BD"));
    schoolName_ = ViewUtil::labelBlack(15);
    schoolName_->setTextColor(ui::Color::white());
    schoolName_->setTextAlignment(ui::TextAlignment::Center);
    schoolName_->setFrame(contentView().bounds());
    contentView().addSubview(schoolName_);
}

void SchoolCollectionViewCell::bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
    const std::shared_ptr<ui::CollectionView>& collectionView, bool mode)
{
    MultiLayerCollectionViewCell::bindCellData(item, indexPath, collectionView, mode);
    schoolName_->setText(item ? item->getString("name") : std::string());
    schoolName_->setFrame({ { 0, 0 }, sizeForCell() });
}
