#include "CoursewareCatagoryCells.h"

#include "CoursewareLook.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/util/Setting.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

namespace {

// The title fitted to its text, at `left`, centred in a row of `height`.
void placeCatagoryTitle(ui::Label& label, double left, std::optional<double> width, double height)
{
    label.sizeToFit();
    auto frame = label.frame();
    frame.origin.x = left;
    if (width)
        frame.size.width = *width;
    frame.origin.y = (height - frame.size.height) / 2;
    label.setFrame(frame);
}

} // namespace

void CoursewareCatagoryLeftCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    titleLabel_ = ViewUtil::labelBlack(15);
    contentView().addSubview(titleLabel_);
}

void CoursewareCatagoryLeftCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    titleLabel_->setText(item ? item->getString("value") : std::string());
    placeCatagoryTitle(*titleLabel_, 35, std::nullopt, kHeight);
    const bool checked = item && item->getBool("checked");
    titleLabel_->setTextColor(CoursewareLook::colour(checked ? "#00d186" : "#666666"));
    setBgColor(checked ? ui::Color::white() : CoursewareLook::colour("#F2F2F2"));
}

void CoursewareCatagoryRightCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    titleLabel_ = ViewUtil::labelBlack(14);
    titleLabel_->setTextColor(CoursewareLook::colour("#333333"));
    contentView().addSubview(titleLabel_);
}

void CoursewareCatagoryRightCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    titleLabel_->setText(item ? item->getString("value") : std::string());
    placeCatagoryTitle(*titleLabel_, 10, listWidth() - 20, kHeight);
    setHighlighted(false);
}

void CoursewareCatagoryRightCell::setHighlighted(bool highlighted, bool animated)
{
    FlatTableCell::setHighlighted(highlighted, animated);
    if (!titleLabel_)
        return;
    titleLabel_->setTextColor(highlighted ? Setting::themeColor() : CoursewareLook::colour("#333333"));
    setBgColor(highlighted ? CoursewareLook::colour("#F2F2F2") : ui::Color::white());
}

void CoursewareCatagoryListView::didCreate()
{
    setScrollEnabled(false);
    setupData(DataItemArray::create());
}

void CoursewareCatagoryListView::setupData(const DataValue& data)
{
    const auto* rows = std::get_if<DataItemArrayPtr>(&data.variant());
    if (!rows || !*rows)
        return;
    auto section = dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    section->listData()->appendDataItemArray(*rows);
    section->listData()->setTotalCount(section->listData()->getItemsCount());
    section->setSectionStatus(SectionDataStatusLoaded);
    reloadData();
    auto frame = this->frame();
    frame.size.height = contentSize().height;
    setFrame(frame);
}
