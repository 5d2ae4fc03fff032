#include "BillListCell.h"

#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"

#include <algorithm>

double BillListCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    const double grid = TeacherCheckGridView::heightForData(row ? row->getDataItemArray("items") : nullptr);
    return std::max(listView.frame().size.height, grid);
}

void BillListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto list = listView();
    const ui::Size size = list ? list->frame().size : ui::Size {};
    gridView_ = TeacherCheckGridView::create({ 0, 0, size.width, size.height });
    contentView().addSubview(gridView_);
}

void BillListCell::bindCellData()
{
    const DataItemPtr& row = detail();
    if (!row)
        return;
    auto items = row->getDataItemArray("items");
    const int type = row->getInt("type");
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        if (auto child = items->getItem(i))
            child->setInt(type, "tag");
    }
    auto list = listView();
    if (list) {
        auto frame = gridView_->frame();
        frame.size.height = std::max(list->frame().size.height, TeacherCheckGridView::heightForData(items));
        gridView_->setFrame(frame);
    }
    gridView_->setupData(items);
}
