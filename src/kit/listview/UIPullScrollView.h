#pragma once

#include "kit/listview/UIPullTracker.h"
#include "kit/listview/UIPullViewDelegate.h"
#include "platform/ui/ScrollView.h"

// A plain scroll view with the pull list's pull views.
class UIPullScrollView : public ui::ScrollView, public ui::ScrollViewDelegate, public UIPullViewDelegate {
public:
    static std::shared_ptr<UIPullScrollView> create(const ui::Rect& frame = {});
    explicit UIPullScrollView(const ui::Rect& frame = {});
    std::string className() const override { return "UIPullScrollView"; }

    void setPullHeaderView(const std::shared_ptr<ui::View>& view) override { tracker_.setPullHeaderView(view); }
    void setPullFooterView(const std::shared_ptr<ui::View>& view) override { tracker_.setPullFooterView(view); }
    void resetPullStatus() override { tracker_.resetPullStatus(); }
    void stopLoading() override;
    void setStatusPullDown() override { tracker_.setStatusPullDown(); }
    bool isLoading() const override { return tracker_.isLoading(); }

    double getOffsetFromBottom() const { return tracker_.getOffsetFromBottom(); }
    double getVisibleHeightDiffWithBoundsHeight() const { return tracker_.getVisibleHeightDiffWithBoundsHeight(); }

    void scrollViewWillBeginDragging(ui::ScrollView&) override { tracker_.willBeginDragging(); }
    void scrollViewDidScroll(ui::ScrollView&) override { tracker_.didScroll(); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override { tracker_.didEndDragging(); }

private:
    UIPullTracker tracker_;
};
