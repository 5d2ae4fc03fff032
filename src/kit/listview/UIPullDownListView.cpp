#include "kit/listview/UIPullDownListView.h"

#include "kit/listview/UIPullDownHeaderView.h"
#include "kit/listview/UIPullDownListViewDelegate.h"

UIPullDownListView::UIPullDownListView(const ui::Rect& frame, ui::TableViewStyle style)
    : UIPullListView(frame, style)
{
}

void UIPullDownListView::didCreate()
{
    UIPullListView::didCreate();
    auto header = UIPullDownHeaderView::create();
    UIPullListView::setPullHeaderView(header);
    refreshHeaderView_ = header;
}

void UIPullDownListView::setCtrl(const std::weak_ptr<ListViewDelegate>& ctrl)
{
    if (refreshHeaderView_) {
        auto page = ctrl.lock();
        refreshHeaderView_->setPullDownDelegate(dynamic_cast<UIPullDownListViewDelegate*>(page.get()));
    }
    UIPullListView::setCtrl(ctrl);
}

void UIPullDownListView::setPullHeaderView(const std::shared_ptr<ui::View>& view)
{
    refreshHeaderView_.reset();
    UIPullListView::setPullHeaderView(view);
}

void UIPullDownListView::stopLoading()
{
    if (refreshHeaderView_)
        refreshHeaderView_->setPullDownDelegate(nullptr);
    UIPullListView::stopLoading();
}
