#include "kit/listview/UIPullDownListView.h"

#include "kit/listview/UIPullDownHeaderView.h"
#include "kit/listview/UIPullDownListViewDelegate.h"

#include "kit/constant/AppGlobals.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/ViewController.h"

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
        auto* delegate = dynamic_cast<UIPullDownListViewDelegate*>(page.get());
        refreshHeaderView_->setPullDownDelegate(delegate);
        if (page && !delegate && APP_DEBUG_ENABLED()) {
            auto* controller = dynamic_cast<ui::ViewController*>(page.get());
            os::Environment::current().log().debug("",
                "[" + className() + "] property ctrl is not a protocol of [UIPullDownListViewDelegate] but ["
                    + (controller ? controller->className() : std::string("ListViewDelegate")) + "]");
        }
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
