#include "kit/listview/DataTableCell.h"

#include "kit/constant/AppGlobals.h"
#include "kit/listview/ListView.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/Label.h"

#include <string>

namespace {

// Live data cells, counted only under the debug switches.
struct CellCounter {
    int count = 0;
};

void countCell(int delta, const char* what)
{
    if (!APP_DEBUG_PRINT_NUM_OF_CELLS() || !os::Environment::exists())
        return;
    auto counter = os::Environment::current().singleton<CellCounter>();
    counter->count += delta;
    os::Environment::current().log().debug(
        "", std::string("cell-count[") + what + "]: " + std::to_string(counter->count));
}

} // namespace

DataTableCell::DataTableCell() = default;

DataTableCell::~DataTableCell()
{
    countCell(-1, "dealloc");
}

void DataTableCell::initWithCellID(const std::string& cellID, ui::TableViewCellStyle style,
    const std::shared_ptr<ListView>& listView, ui::IndexPath indexPath)
{
    initCell(style, cellID);
    setFrame({ 0, 0, 0, APP_UI_CELL_DEFAULT_HEIGHT() });
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
    indexPath_ = indexPath;
    listView_ = listView;
    if (listView) {
        sectionData_ = listView->dataOfSection(indexPath.section);
        detail_ = listView->dataOfIndexPath(indexPath);
    }
    bgColor_ = ui::Color::clear();
    countCell(1, "init");
    bindCellViewInherited();
    bindCellView();
}

double DataTableCell::heightForCell(ListView&, ui::IndexPath)
{
    return APP_UI_CELL_DEFAULT_HEIGHT();
}

std::string DataTableCell::getErrorMessage(ListView&, int)
{
    return {};
}

void DataTableCell::setBgColor(const ui::Color& color)
{
    bgColor_ = color;
    setBackgroundColor(color);
    if (auto& background = backgroundView())
        background->setBackgroundColor(color);
}

double DataTableCell::accessoryWidth() const
{
    return accessoryType() != ui::TableViewCellAccessoryType::None ? 2 * APP_UI_TABLE_PADDING() : 0;
}

double DataTableCell::listWidth() const
{
    auto list = listView();
    return list ? list->frame().width() : 0;
}
