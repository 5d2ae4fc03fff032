#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class TabSliderItem;
class TabSliderViewDelegate;

// A screen-wide bar of equal tabs with a green underline under the chosen
// one. Picking another tab moves the underline and tells the delegate;
// choosing a tab from code tells nobody.
class TabSliderView : public ui::View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kLineHeight = 3;
    static constexpr const char* kDefaultTitle = "标题";

    // The frame is ignored: the bar is always screen-wide and 44 tall.
    explicit TabSliderView(const ui::Rect& frame = {});
    static std::shared_ptr<TabSliderView> create(const ui::Rect& frame = {});
    std::string className() const override { return "TabSliderView"; }

    // An empty list gives one tab titled "标题". Keeps the chosen tab when it still exists.
    void setTitleArr(const std::vector<std::string>& titles);
    const std::vector<std::string>& titleArr() const { return titleArr_; }
    // Ignored outside the tabs.
    void setTabIndex(int index);
    int tabIndex() const { return tabIndex_; }
    void setDelegate(std::weak_ptr<TabSliderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TabSliderViewDelegate> delegate() const { return delegate_.lock(); }

    // The tap handler of the tabs.
    void onTabTaped(TabSliderItem& item);

    const std::vector<std::shared_ptr<TabSliderItem>>& tabViewArr() const { return tabViewArr_; }
    const std::shared_ptr<ui::View>& sliderLine() const { return sliderLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

private:
    void moveSliderTo(const TabSliderItem& item);

    std::vector<std::shared_ptr<TabSliderItem>> tabViewArr_;
    std::shared_ptr<ui::View> sliderLine_;
    std::shared_ptr<ui::View> bottomLine_;
    std::weak_ptr<TabSliderViewDelegate> delegate_;
    std::vector<std::string> titleArr_;
    int tabIndex_ = 0;
};
