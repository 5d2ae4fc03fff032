#include "IndexNewsView.h"

#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/view/IndexNewsCell.h"

void IndexNewsView::didCreate()
{
    setScrollEnabled(false);
    SectionData::sectionWithListView(sharedList(), DataTableCell::cls<IndexNewsCell>());
}

void IndexNewsView::setupData(const DataValue& items)
{
    const auto* list = std::get_if<DataItemArrayPtr>(&items.variant());
    if (!list || !*list)
        return;
    auto section = dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    section->listData()->appendDataItemArray(*list);
    reloadData();
    auto f = frame();
    f.size.height = contentSize().height;
    setFrame(f);
}
