#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class CoursewareRankViewDelegate;
class DataSilentLoader;
class ListView;

// The drop-down under the courseware home's menu bar: the entries of one
// server dictionary over a dimmed screen. A tap on an entry picks it, a touch
// anywhere else cancels; either way it leaves the window. Each `show:` asks
// for its dictionary afresh: the rows of an earlier dictionary are cleared
// and an earlier request is stopped, so an entry is only ever picked under
// the menu it belongs to.
class CoursewareRankView : public ui::View, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    static constexpr double kMaskTop = 108;

    static std::shared_ptr<CoursewareRankView> create(std::weak_ptr<CoursewareRankViewDelegate> delegate);
    std::string className() const override { return "CoursewareRankView"; }

    void show(std::int32_t dictType);
    void close();
    void onCancel();

    std::int32_t dictType() const { return dictType_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::shared_ptr<ui::View>& handleStrip() const { return handleStrip_; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate: the loading view offers no retry.
    void reloadByEventLoadingView(EventLoadingView&) override { }

private:
    void build();
    void loadItem(std::int32_t dictType);
    void reloadData(const DataItemArrayPtr& items);

    std::weak_ptr<CoursewareRankViewDelegate> delegate_;
    std::shared_ptr<ui::View> backdrop_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<EventLoadingView> loadingView_;
    std::shared_ptr<ui::View> handleStrip_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<DataSilentLoader> loader_;
    std::int32_t dictType_ = 0;
};
