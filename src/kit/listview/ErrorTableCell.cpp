#include "kit/listview/ErrorTableCell.h"

#include "kit/constant/AppGlobals.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData+ErrorTableCell.h"
#include "kit/listview/StatusCellLayout.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kMinLabelHeight = 24;
}

double ErrorTableCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    return StatusCellLayout::messageRowHeight(listView, getErrorMessage(listView, indexPath.section));
}

std::string ErrorTableCell::getErrorMessage(ListView& listView, int section)
{
    auto data = listView.dataOfSection(section);
    return data ? SectionDataErrorTableCell::getErrorTipsMessage(*data) : std::string();
}

void ErrorTableCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    label_ = ui::Label::create();
    label_->setTextAlignment(ui::TextAlignment::Left);
    label_->setNumberOfLines(0);
    label_->setTextColor(ui::Color::rgb(128, 128, 128));
    label_->setFont(ui::Font::systemFont(14));
    label_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(label_);
}

std::string ErrorTableCell::message()
{
    auto list = listView();
    return list ? getErrorMessage(*list, indexPath().section) : std::string();
}

void ErrorTableCell::bindCellData()
{
    DataTableCell::bindCellData();
    label_->setText(message());
    placeLabel();
}

void ErrorTableCell::placeLabel()
{
    double padding = APP_UI_TABLE_PADDING();
    double width = listWidth() - 2 * padding;
    double height = label_->sizeThatFits({ width, 1e6 }).height;
    if (height < kMinLabelHeight)
        label_->setFrame({ padding, 10, width, kMinLabelHeight });
    else
        label_->setFrame({ padding, padding, width, height });
}
