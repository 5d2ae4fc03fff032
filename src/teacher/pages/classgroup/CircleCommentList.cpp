#include "CircleCommentList.h"

#include "CircleCommentCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

void CircleCommentList::didCreate()
{
    ListView::didCreate();
    setBounces(false);
    setScrollEnabled(false);
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setBackgroundColor(ui::Color::clear());
    addSectionWithDataCellClass(DataTableCell::cls<CircleCommentCell>());
}

double CircleCommentList::heightForComments(const DataItemArrayPtr& comments, double width)
{
    if (!comments)
        return 0;
    double height = 0;
    for (std::size_t i = 0; i < comments->size(); ++i) {
        if (auto entry = comments->getItem(i))
            height += CircleCommentCell::heightForEntry(*entry, width);
    }
    return height;
}

double CircleCommentList::setComment(const DataItemArrayPtr& comments, const std::string& relatedId)
{
    auto section = dataOfSection(0);
    const DataResultPtr& rows = section->listData();
    rows->items()->clear();
    if (comments) {
        for (std::size_t i = 0; i < comments->size(); ++i) {
            auto entry = comments->getItem(i);
            if (!entry)
                continue;
            entry->setString(relatedId, "relatedId");
            rows->addItem(entry);
        }
    }
    rows->setTotalCount(rows->getItemsCount());
    const double height = heightForComments(comments, frame().width());
    auto f = frame();
    f.size.height = height;
    setFrame(f);
    reloadData();
    return height;
}
