#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ListView;
class TabSliderView;

// One class's children of the day in six tabs by their morning-check
// status: not arrived, observed, medicine, on leave, sent back and healthy.
// A tab's list is made and loaded when the tab is first chosen; a saved late
// or leave-early mark reloads every list the next time the page is shown.
class MorningCheckStatusViewController : public BaseViewController,
                                         public ListViewDelegate,
                                         public TabSliderViewDelegate,
                                         public UIPullDownListViewDelegate {
public:
    static constexpr int kTabCount = 6;
    // The status each tab asks for, in tab order.
    static constexpr std::array<std::int32_t, kTabCount> kTabStatus { 0, 3, 2, 5, 4, 1 };

    static std::shared_ptr<MorningCheckStatusViewController> openMorningCheckStatusViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId, const std::string& className,
        const std::string& schoolId);
    ~MorningCheckStatusViewController() override;
    std::string className() const override { return "MorningCheckStatusViewController"; }

    void markRefreshListView() { needRefreshListView_ = true; }
    // Shows the list of that tab (5 or more: "健康"), making and loading it first.
    void listViewIndex(int index);
    void setupNonArrivalListView();
    void setupObserveListView();
    void setupDoseListView();
    void setupLeaveListView();
    void setupBackListView();
    void setupHealthListView();
    std::shared_ptr<ListView> createListView(const SectionData::CellClass& cellClass);
    void headerRereshing();

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::string& classId() const { return classId_; }
    // The class name (the page title); `className` names the page class.
    const std::string& classNameText() const { return classNameText_; }
    const std::string& schoolId() const { return schoolId_; }
    bool needRefreshListView() const { return needRefreshListView_; }
    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    // The list of a tab, null until the tab was first chosen.
    std::shared_ptr<ListView> listViewAt(int tab) const;

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView>& listSlot(int tab);
    void setupListView(int tab);

    std::string classId_;
    std::string classNameText_;
    std::string schoolId_;
    std::shared_ptr<TabSliderView> tabSliderView_;
    std::shared_ptr<ListView> nonArrivalListView_;
    std::shared_ptr<ListView> observeListView_;
    std::shared_ptr<ListView> doseListView_;
    std::shared_ptr<ListView> leaveListView_;
    std::shared_ptr<ListView> backListView_;
    std::shared_ptr<ListView> healthListView_;
    bool needRefreshListView_ = false;
};
