#pragma once

#include "platform/ui/View.h"

#include <memory>

// The root view of a BCTabBarController: the selected tab's stack as the
// content, with the tab bar always above it.
class BCTabBarControllerView : public ui::View {
public:
    explicit BCTabBarControllerView(const ui::Rect& frame = {});
    std::string className() const override { return "BCTabBarControllerView"; }

    const std::shared_ptr<ui::View>& tabBar() const { return tabBar_; }
    void setTabBar(std::shared_ptr<ui::View> tabBar);
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    // Takes the view down to the bar (all of it while the bar is out of
    // sight), behind every other subview.
    void setContentView(std::shared_ptr<ui::View> contentView);

    void layoutSubviews() override;

private:
    double contentHeight() const;

    std::shared_ptr<ui::View> tabBar_;
    std::shared_ptr<ui::View> contentView_;
};
