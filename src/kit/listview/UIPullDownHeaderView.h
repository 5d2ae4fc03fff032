#pragma once

#include "kit/listview/UIPullViewEventDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class UILoadingView;
class UIPullDownListViewDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The kit's pull-down header: an arrow, "Pull to refresh" / "Release to
// refresh", the time the previous refresh started, and a spinner while
// refreshing.
class UIPullDownHeaderView : public ui::View, public UIPullViewEventDelegate {
public:
    static constexpr double kHeight = 52;

    UIPullDownHeaderView();
    static std::shared_ptr<UIPullDownHeaderView> create() { return std::make_shared<UIPullDownHeaderView>(); }
    std::string className() const override { return "UIPullDownHeaderView"; }

    void switchStatusToLoading();
    void switchStatusToTips();
    // "Last refresh time:" and now.
    void lastRefreshTime();
    void pullDownOrUpList(bool up);

    void stopLoadingForPullView(ui::ScrollView&) override { }
    double getHeightForPullView(ui::ScrollView& list) override;
    void onLoadDataForPullView(ui::ScrollView& list) override;
    void onPullDownRotation(ui::ScrollView& list, double progress) override;
    void onPrepareReleaseForPullView(ui::ScrollView& list) override;

    UIPullDownListViewDelegate* pullDownDelegate() const { return pullDownDelegate_; }
    // Not owned: the list clears it before the page goes.
    void setPullDownDelegate(UIPullDownListViewDelegate* delegate) { pullDownDelegate_ = delegate; }
    const std::string& lastPullDownTime() const { return lastPullDownTime_; }
    void setLastPullDownTime(std::string text) { lastPullDownTime_ = std::move(text); }
    bool isTipStatus() const { return isTipStatus_; }

    const std::shared_ptr<ui::Label>& refreshLabel() const { return refreshLabel_; }
    const std::shared_ptr<ui::Label>& refreshLasttimeLabel() const { return refreshLasttimeLabel_; }
    const std::shared_ptr<ui::ImageView>& refreshArrow() const { return refreshArrow_; }
    const std::shared_ptr<UILoadingView>& loadingView() const { return loadingView_; }

private:
    std::weak_ptr<ui::View> pullView_;
    std::shared_ptr<ui::Label> refreshLabel_;
    std::shared_ptr<ui::Label> refreshLasttimeLabel_;
    std::shared_ptr<ui::ImageView> refreshArrow_;
    std::shared_ptr<UILoadingView> loadingView_;
    bool isTipStatus_ = false;
    UIPullDownListViewDelegate* pullDownDelegate_ = nullptr;
    std::string lastPullDownTime_;
};
