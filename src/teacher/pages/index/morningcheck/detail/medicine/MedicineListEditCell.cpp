#include "MedicineListEditCell.h"

#include "teacher/pages/index/morningcheck/detail/dose/MedicinePhotos.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>
#include <cmath>

namespace {

double entrustStripHeight()
{
    return (ui::Screen::kWidth - 24 - 30) * 0.25 + 10;
}

bool entrustHasPhotos(const DataItemPtr& item)
{
    auto pictures = item ? item->getDataItemArray("pic") : nullptr;
    return pictures && pictures->size() > 0;
}

} // namespace

double MedicineListEditCell::heightForString(const std::string& text)
{
    const double height = NSStringMisc::sizeWithFontSize(text, 14, ui::Screen::kWidth - 70).height;
    return std::ceil(std::min(height, 1000.0));
}

double MedicineListEditCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    const double base = entrustHasPhotos(item) ? (ui::Screen::kWidth - 24 - 30) * 0.25 + 80 : 60;
    return base + std::max(heightForString(item ? item->getString("remark") : std::string()), 20.0);
}

void MedicineListEditCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const auto dark = *UIColorORV::fromString("#333333");
    nameCaption_ = ViewUtil::labelBlack(15);
    nameCaption_->setTextColor(dark);
    nameCaption_->setFrame({ 12, 10, 40, 20 });
    nameValue_ = ViewUtil::labelBlack(14);
    remarkCaption_ = ViewUtil::labelBlack(15);
    remarkCaption_->setTextColor(dark);
    remarkValue_ = ViewUtil::labelBlack(14);
    photos_ = MedicinePhotos::initWithFrame({ 12, 40, ui::Screen::kWidth - 24, entrustStripHeight() });
    photos_->setBackgroundColor(ui::Color::white());
    photos_->setShowTips(false);
    band_ = ui::View::create();
    band_->setBackgroundColor(*UIColorORV::fromString("ECECEC"));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             nameCaption_, nameValue_, remarkCaption_, remarkValue_, photos_, band_ })
        contentView().addSubview(view);
}

bool MedicineListEditCell::hasPhotos() const
{
    return entrustHasPhotos(detail());
}

void MedicineListEditCell::bindCellData()
{
    nameValue_->setText(detail() ? detail()->getString("medicineName") : std::string());
    remarkValue_->setText(detail() ? detail()->getString("remark") : std::string());
    auto pictures = detail() ? detail()->getDataItemArray("pic") : nullptr;
    photos_->setupPhotos(pictures ? pictures : DataItemArray::create(), false);
    setNeedsLayout();
}

void MedicineListEditCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const auto grey = *UIColorORV::fromString("666666");
    nameCaption_->setText("药名:");
    nameValue_->setFrame({ 60, 12, 300, 18 });
    nameValue_->setTextColor(grey);
    const bool photos = hasPhotos();
    photos_->setHidden(!photos);
    const double captionY = photos ? photos_->frame().maxY() + 10 : 40;
    remarkCaption_->setText("备注:");
    remarkCaption_->setFrame({ 12, captionY, 40, 20 });
    const std::string remark = remarkValue_->text();
    const double remarkHeight = heightForString(remark);
    remarkValue_->setNumberOfLines(0);
    remarkValue_->setTextColor(grey);
    remarkValue_->setFrame({ 60, captionY + 2, ui::Screen::kWidth - 70, remarkHeight });
    band_->setFrame({ 0, captionY + std::max(remarkHeight, 20.0) + 10, ui::Screen::kWidth, 10 });
}
