#pragma once

#include "kit/listview/ListView.h"
#include "kit/listview/UIPullTracker.h"
#include "kit/listview/UIPullViewDelegate.h"

// A list that follows the user's drags past its top and bottom and drives a
// pull view above its content (pull down) and one below it (pull up).
class UIPullListView : public ListView, public UIPullViewDelegate {
public:
    explicit UIPullListView(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    std::string className() const override { return "UIPullListView"; }

    void setPullHeaderView(const std::shared_ptr<ui::View>& view) override { tracker_.setPullHeaderView(view); }
    void setPullFooterView(const std::shared_ptr<ui::View>& view) override { tracker_.setPullFooterView(view); }
    void resetPullStatus() override { tracker_.resetPullStatus(); }
    void stopLoading() override;
    void setStatusPullDown() override { tracker_.setStatusPullDown(); }
    // While its own load runs, or while its first section loads.
    bool isLoading() const override;

    double getOffsetFromBottom() const { return tracker_.getOffsetFromBottom(); }
    double getVisibleHeightDiffWithBoundsHeight() const { return tracker_.getVisibleHeightDiffWithBoundsHeight(); }
    const UIPullTracker& tracker() const { return tracker_; }

    void scrollViewWillBeginDragging(ui::ScrollView&) override { tracker_.willBeginDragging(); }
    // Pull lists keep their scroll events to themselves.
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override { tracker_.didEndDragging(); }

private:
    UIPullTracker tracker_;
};
