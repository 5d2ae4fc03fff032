#include "MedicinePhotos.h"

#include "MedicinePhotoCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "shared/util/SharedPages.h"

#include <algorithm>

std::shared_ptr<MedicinePhotos> MedicinePhotos::initWithFrame(const ui::Rect& frame)
{
    auto strip = std::make_shared<MedicinePhotos>(frame);
    strip->setUp();
    return strip;
}

MedicinePhotos::MedicinePhotos(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , photoItems_(DataItemArray::create())
{
}

const std::vector<std::string>& MedicinePhotos::tipsArray()
{
    static const std::vector<std::string> tips { "药品正面", "服用方法", "药品来源", "药品委托", "药品照片", "药品照片",
        "药品照片", "药品照片", "药品照片" };
    return tips;
}

void MedicinePhotos::setUp()
{
    auto layout = flowLayout();
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    layout.itemSize = sizeForCell();
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = {};
    setFlowLayout(layout);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setBackgroundColor(*UIColorORV::fromString("ECECEC"));
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    registerCell(MedicinePhotoCell::kReuseIdentifier, [] { return std::make_shared<MedicinePhotoCell>(); });
    setupPhotos(nullptr, false);
}

ui::Size MedicinePhotos::sizeForCell() const
{
    return { frame().height(), frame().height() };
}

void MedicinePhotos::setShowTips(bool showTips)
{
    showTips_ = showTips;
    setupPhotos(nullptr, false);
}

void MedicinePhotos::setupPhotos(const DataItemArrayPtr& list, bool clear)
{
    if (clear) {
        auto copied = DataItemArray::create();
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            if (auto record = list->getItem(i))
                copied->addObject(record->copy());
        }
        photoItems_ = copied;
    } else if (list) {
        auto shared = DataItemArray::create();
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (auto record = list->getItem(i))
                shared->addObject(record);
        }
        photoItems_ = shared;
    }
    // Placeholders of an earlier binding are not photos.
    auto photos = DataItemArray::create();
    for (std::size_t i = 0; i < photoItems_->size(); ++i) {
        auto record = photoItems_->getItem(i);
        if (record && (record->hasKey("imgUrl") || record->hasKey("imgObj")))
            photos->addObject(record);
    }
    photoItems_ = photos;
    const int n = std::min<int>(int(photoItems_->size()), kSlots);
    const auto& tips = tipsArray();
    if (showTips_) {
        for (int i = 0; i < n; ++i) {
            auto record = photoItems_->getItem(std::size_t(i));
            record->setString(tips[std::size_t(i)], "tips");
            record->setString(std::to_string(i + 1), "number");
        }
    }
    realCount_ = n;
    if (showTips_) {
        for (int i = int(photoItems_->size()); i < kSlots; ++i)
            photoItems_->addObject(
                DataItem::fromDictionary({ { "tips", tips[std::size_t(i)] }, { "number", std::to_string(i + 1) } }));
    }
    ui::View::animate(0.2, os::bindWeak(this, [n](MedicinePhotos& self) {
        self.reloadData();
        const double side = self.frame().height();
        if (self.autoScroll_ && (n + 1) * side > self.frame().width())
            self.setContentOffset({ (n + 1) * side - self.frame().width(), self.contentOffset().y });
    }));
}

int MedicinePhotos::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(photoItems_->size());
}

std::shared_ptr<ui::CollectionViewCell> MedicinePhotos::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<MedicinePhotoCell>(
        view.dequeueReusableCell(MedicinePhotoCell::kReuseIdentifier, indexPath));
    cell->bindCellData(photoItems_->getItem(std::size_t(indexPath.row)), sizeForCell());
    return cell;
}

std::optional<ui::Size> MedicinePhotos::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return sizeForCell();
}

void MedicinePhotos::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    if (indexPath.row >= realCount_)
        return;
    lastOpenedSlot_ = indexPath.row;
    SharedPages::links().showPhotos(ControllerPresenter::presenterFor(*this), photoItems_, indexPath.row);
}
