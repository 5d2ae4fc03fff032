/*
 * Keeps a chat list's scroll position relative to its bottom edge and cheapens row layout by
 * estimating bubble heights. Both scroll-end callbacks run the base handling first, then one check
 * that may ask the delegate for older messages. The bottom offset is read before the content or
 * frame changes and written back after it.
 */
#include "ChatListView.h"

#include "ChatListViewDelegate.h"
#include "chatdetail/ChatDetailBaseCell.h"
#include "chatdetail/ChatDetailCellSelector.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/DataTableCell.h"
#include "kit/listview/SectionData.h"

void ChatListView::didCreate()
{
    ListView::didCreate();
    setEstimatesRowHeights(true);
}

std::optional<double> ChatListView::estimatedHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath)
{
    auto section = dataOfSection(indexPath.section);
    // Rows that are not data rows get a null item and take the exact height below, as do items
    // that are not bubbles.
    auto item = section && section->isDataRow(indexPath.row) ? section->getItem(std::size_t(indexPath.row)) : nullptr;
    // The loading, status and system rows cost nothing to measure.
    if (!item || !ChatDetailCellSelector::isBubble(*item))
        return heightForRowAtIndexPath(table, indexPath);
    if (!textGlyph_)
        textGlyph_ = ChatDetailBaseCell::textGlyphSize();
    return ChatDetailBaseCell::estimatedHeightForItem(*item, bounds().size.width, *textGlyph_);
}

void ChatListView::insertMessageRows(const std::vector<ui::IndexPath>& indexPaths)
{
    insertRowsAtIndexPaths(indexPaths, ui::TableViewRowAnimation::None);
    // An insertion can shift rows already on screen, so each visible data cell is given its
    // current index path.
    for (auto& cell : visibleCells()) {
        auto row = std::dynamic_pointer_cast<DataTableCell>(cell);
        if (!row)
            continue;
        if (auto at = indexPathForCell(row.get()))
            row->setIndexPath(*at);
    }
}

bool ChatListView::contentIsShort() const
{
    return contentSize().height < bounds().size.height;
}

double ChatListView::contentOffsetBottom() const
{
    if (contentIsShort())
        return 0;
    // With content 2000 high, a list 600 high and an offset of 1300, this gives 100; the setter
    // inverts it, 2000 - 600 - 100 = 1300.
    return contentSize().height - contentOffset().y - bounds().size.height;
}

void ChatListView::setContentOffsetBottom(double offsetBottom)
{
    if (contentIsShort())
        return;
    setContentOffset({ contentOffset().x, contentSize().height - bounds().size.height - offsetBottom }, false);
}

void ChatListView::autoCheckAndLoadHistoryData()
{
    if (historyDataIsEmpty_)
        return;
    auto section = dataOfSection(0);
    // A section already loading is left alone, so repeated scroll stops do not ask again.
    if (!section || section->sectionStatus() == SectionDataStatusLoading)
        return;
    auto first = section->getItem(0);
    if (!first || !first->getBool("isLoadingCell"))
        return;
    // With a first row 44 high, an offset of 43 still shows part of it and asks; 44 does not.
    if (contentOffset().y < rectForRowAtIndexPath({ 0, 0 }).maxY()) {
        if (auto delegate = chatDataSourceDelegate())
            delegate->loadHistoryDataForChatListView(*this);
    }
}

void ChatListView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    ListView::scrollViewDidEndDecelerating(scrollView);
    autoCheckAndLoadHistoryData();
}

void ChatListView::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    ListView::scrollViewDidEndScrollingAnimation(scrollView);
    autoCheckAndLoadHistoryData();
}
