#include "kit/listview/UIPullListView.h"

#include "kit/listview/UIPullDownHeaderView.h"

UIPullListView::UIPullListView(const ui::Rect& frame, ui::TableViewStyle style)
    : ListView(frame, style)
    , tracker_(*this)
{
}

void UIPullListView::stopLoading()
{
    ListView::stopLoading();
    setDelegate({});
    tracker_.stop();
}

bool UIPullListView::isLoading() const
{
    if (tracker_.isLoading())
        return true;
    auto first = dataOfSection(0);
    return first && first->sectionStatus() == SectionDataStatusLoading;
}

void UIPullListView::scrollViewDidScroll(ui::ScrollView&)
{
    tracker_.didScroll();
    if (isLoading())
        return;
    auto* header = dynamic_cast<UIPullDownHeaderView*>(tracker_.pullDownView().get());
    if (!header)
        return;
    double y = contentOffset().y;
    if (y < 0)
        header->pullDownOrUpList(false);
    else if (y > 10)
        header->pullDownOrUpList(true);
}
