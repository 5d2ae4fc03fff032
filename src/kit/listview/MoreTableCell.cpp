#include "kit/listview/MoreTableCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/LibStrings.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// The format's "%d" filled with the number.
std::string fillNumber(std::string format, std::uint32_t number)
{
    auto at = format.find("%d");
    if (at != std::string::npos)
        format.replace(at, 2, std::to_string(number));
    return format;
}

} // namespace

void MoreTableCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    label_ = ui::Label::create();
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(UIColorORV::fromString(std::string("#444444")).value_or(ui::Color::black()));
    label_->setFont(ui::Font::systemFont(16));
    label_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(label_);
}

void MoreTableCell::bindCellData()
{
    DataTableCell::bindCellData();
    label_->setFrame({ 0, 0, listWidth(), APP_UI_CELL_DEFAULT_HEIGHT() });
    auto section = sectionData();
    std::uint32_t size = section ? section->pageSize() : APP_LISTVIEW_DEFAULT_PAGESIZE();
    label_->setText(fillNumber(LibStrings::get_common_text_next_items_format__int(), size));
}
