#include "ChatListView.h"

#include "ChatListViewDelegate.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"

bool ChatListView::contentIsShort() const
{
    return contentSize().height < bounds().size.height;
}

double ChatListView::contentOffsetBottom() const
{
    if (contentIsShort())
        return 0;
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
    if (!section || section->sectionStatus() == SectionDataStatusLoading)
        return;
    auto first = section->getItem(0);
    if (!first || !first->getBool("isLoadingCell"))
        return;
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
