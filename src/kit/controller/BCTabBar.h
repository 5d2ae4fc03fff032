#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

class BCTabBarDelegate;
class BCTabItem;

namespace ui {
class ImageView;
}

// The bar of tab buttons: equal widths, left to right, over a light
// background with a grey line on top. A tap is only reported to the delegate.
class BCTabBar : public ui::View {
public:
    explicit BCTabBar(const ui::Rect& frame);
    std::string className() const override { return "BCTabBar"; }

    const std::vector<std::shared_ptr<BCTabItem>>& tabs() const { return tabs_; }
    void setTabs(std::vector<std::shared_ptr<BCTabItem>> tabs);
    const std::shared_ptr<BCTabItem>& selectedTab() const { return selectedTab_; }
    // Marks `tab` selected and every other tab not; a tab without a page and
    // the tab already selected are ignored.
    void setSelectedTab(const std::shared_ptr<BCTabItem>& tab, bool animated);

    std::shared_ptr<BCTabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BCTabBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& backgroundImage() const { return backgroundImage_; }

    void layoutSubviews() override;

private:
    void tabSelected(const BCTabItem* tab);
    void placeTabs();

    std::vector<std::shared_ptr<BCTabItem>> tabs_;
    std::shared_ptr<BCTabItem> selectedTab_;
    std::weak_ptr<BCTabBarDelegate> delegate_;
    std::shared_ptr<ui::ImageView> backgroundImage_;
    std::shared_ptr<ui::View> line_;
};
