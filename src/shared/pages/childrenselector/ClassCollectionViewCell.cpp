#include "ClassCollectionViewCell.h"

#include "SchoolCollectionViewCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

namespace {

// Room between the tile's middle and each of its two lines.
constexpr double kMiddleGap = 2;

} // namespace

ui::Size ClassCollectionViewCell::sizeForCell()
{
    return SchoolCollectionViewCell::sizeForCell();
}

void ClassCollectionViewCell::bindCellView()
{
    const ui::Size size = sizeForCell();
    classView_ = ui::View::create({ { 0, 0 }, size });
    classView_->setBackgroundColor(*UIColorORV::fromString("12B5BD"));
    contentView().addSubview(classView_);

    className_ = ViewUtil::labelBlack(15);
    className_->setTextColor(ui::Color::white());
    className_->setTextAlignment(ui::TextAlignment::Center);
    classView_->addSubview(className_);

    classCount_ = ViewUtil::labelBlack(12);
    classCount_->setTextColor(ui::Color::white());
    classCount_->setTextAlignment(ui::TextAlignment::Center);
    classView_->addSubview(classCount_);
}

void ClassCollectionViewCell::bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
    const std::shared_ptr<ui::CollectionView>& collectionView, bool mode)
{
    MultiLayerCollectionViewCell::bindCellData(item, indexPath, collectionView, mode);
    const ui::Size size = sizeForCell();
    const double middle = size.height / 2;
    className_->setText(item ? item->getString("name") : std::string());
    const double nameHeight = className_->sizeThatFits({ size.width, size.height }).height;
    className_->setFrame({ 0, middle - kMiddleGap - nameHeight, size.width, nameHeight });
    classCount_->setText("(" + (item ? item->getString("count") : std::string()) + "人)");
    const double countHeight = classCount_->sizeThatFits({ size.width, size.height }).height;
    classCount_->setFrame({ 0, middle + kMiddleGap, size.width, countHeight });
}
