#include "ContactLittleList.h"

#include "ContactLittleCell.h"

#include "kit/data/model/DataResult.h"

std::shared_ptr<ContactLittleList> ContactLittleList::initWithFrame(const ui::Rect& frame)
{
    return ListView::create<ContactLittleList>(frame);
}

void ContactLittleList::didCreate()
{
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    addSectionWithDataCellClass(DataTableCell::cls<ContactLittleCell>());
}

void ContactLittleList::setupItems(const DataItemArrayPtr& items)
{
    auto section = dataOfSection(0);
    if (!section)
        return;
    section->listData()->clearItems();
    if (items)
        section->listData()->appendDataItemArray(items);
    reloadData();
}
