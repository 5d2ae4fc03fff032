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
    // Takes the whole view, behind every other subview.
    void setContentView(std::shared_ptr<ui::View> contentView);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> tabBar_;
    std::shared_ptr<ui::View> contentView_;
};
