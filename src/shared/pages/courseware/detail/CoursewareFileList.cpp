#include "CoursewareFileList.h"

#include "FileListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"

CoursewareFileList::CoursewareFileList(const ui::Rect& frame, ui::TableViewStyle style)
    : ListView(frame, style)
{
}

std::shared_ptr<CoursewareFileList> CoursewareFileList::initWithFrame(const ui::Rect& frame)
{
    auto list = ListView::create<CoursewareFileList>(frame);
    list->setBounces(false);
    list->setScrollEnabled(false);
    list->setBackgroundColor(ui::Color::clear());
    SectionData::sectionWithListView(list, DataTableCell::cls<FileListCell>());
    return list;
}

double CoursewareFileList::setItems(const DataItemArrayPtr& records)
{
    auto section = dataOfSection(0);
    if (!section)
        return 0;
    section->listData()->clearItems();
    const std::size_t count = records ? records->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto record = records->getItem(i);
        if (!record)
            continue;
        record->setInt(std::int32_t(i + 1), "index");
        section->listData()->addItem(record);
    }
    section->listData()->setTotalCount(section->listData()->getItemsCount());
    section->setSectionStatus(SectionDataStatusLoaded);
    reloadData();
    return double(count) * FileListCell::kHeight;
}
