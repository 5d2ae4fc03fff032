#include "TeacherCheckCell.h"

#include "gridView/TeacherCheckGridView.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kBandHeight = 30;

} // namespace

double TeacherCheckCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    return kBandHeight + TeacherCheckGridView::heightForData(row ? row->getDataItemArray("itemArray") : nullptr);
}

void TeacherCheckCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const double width = listWidth();
    band_ = ui::View::create({ 0, 0, width, kBandHeight });
    band_->setBackgroundColor(*UIColorORV::fromString(std::string("#efeff4")));
    label_ = ViewUtil::labelBlack(15);
    label_->setFrame({ 10, 0, width - 20, kBandHeight });
    label_->setTextColor(*UIColorORV::fromString(std::string("#666666")));
    band_->addSubview(label_);
    contentView().addSubview(band_);
    gridView_ = TeacherCheckGridView::create({ 0, kBandHeight, width, 10 });
    contentView().addSubview(gridView_);
}

void TeacherCheckCell::bindCellData()
{
    const DataItemPtr& row = detail();
    if (!row)
        return;
    const double width = listWidth();
    label_->setText(row->getString("title"));
    const ui::Size fitted = label_->sizeThatFits({ width - 20, kBandHeight });
    const double height = std::min(fitted.height, kBandHeight);
    label_->setFrame({ 10, (kBandHeight - height) / 2, width - 20, height });
    auto children = row->getDataItemArray("itemArray");
    if (!children || children->isEmpty()) {
        gridView_->setHidden(true);
        return;
    }
    gridView_->setHidden(false);
    gridView_->setFrame({ 0, kBandHeight, width, TeacherCheckGridView::heightForData(children) });
    gridView_->setupData(children);
}
