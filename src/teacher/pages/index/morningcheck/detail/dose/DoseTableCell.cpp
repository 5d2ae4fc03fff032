#include "DoseTableCell.h"

#include "MedicinePhotos.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/ui/Screen.h"

namespace {

double doseStripHeight()
{
    return (ui::Screen::kWidth - 6) * 0.25;
}

} // namespace

double DoseTableCell::heightForCell(ListView&, ui::IndexPath)
{
    return doseStripHeight();
}

void DoseTableCell::bindCellView()
{
    DataTableCell::bindCellView();
    setBgColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    photos_ = MedicinePhotos::initWithFrame({ 0, 0, ui::Screen::kWidth - 6, doseStripHeight() });
    photos_->setShowTips(true);
    contentView().addSubview(photos_);
}

void DoseTableCell::bindCellData()
{
    auto list = detail() ? detail()->getDataItemArray("photos") : nullptr;
    // A reused row starts from an empty strip, so it never keeps the photos
    // of the row it showed before.
    photos_->setupPhotos(list ? list : DataItemArray::create(), true);
}
