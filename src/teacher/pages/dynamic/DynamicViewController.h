#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BCTabSubViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include "platform/ui/AlertView.h"

#include <cstdint>
#include <memory>

class AlertView;
class TabSliderView;

// The campus tab of the school tab bar: the school's news and activities in
// two paged lists under a two-tab slider, each list made and loaded the
// first time its tab shows. "发布" lets a teacher publish either kind; a row
// opens the post.
class DynamicViewController : public BCTabSubViewController,
                              public ListViewDelegate,
                              public TabSliderViewDelegate,
                              public UIPullDownListViewDelegate,
                              public ui::AlertViewDelegate {
public:
    // Post kinds, as the server, the detail page and the publish form know them.
    enum : std::int32_t { kTypeNews = 1, kTypeActivity = 2 };
    static constexpr std::uint32_t kPageSize = 10;

    ~DynamicViewController() override;

    // Shows the list of tab `index` (0 news, 1 activities), making and loading it first when needed.
    void listViewIndex(int index);
    void setupDynamicListView();
    void setupActivityListView();
    std::shared_ptr<ListView> createListView(const SectionData::CellClass& cellClass);
    // The pull-down action: closes both headers at once, then refreshes the shown list.
    void headerRereshing();
    // Redraws both lists from the rows they hold.
    void markRefreshListView();
    // Loads page 1 again in each list that exists.
    void needRefreshListView();
    // The publish chooser.
    void onPublished();

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;
    // ui::AlertViewDelegate: the publish chooser's buttons.
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::shared_ptr<ListView>& dynamicListView() const { return dynamicListView_; }
    const std::shared_ptr<ListView>& activityListView() const { return activityListView_; }
    const std::shared_ptr<AlertView>& alertView() const { return alertView_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::int32_t typeOfList(const ListView* list) const;

    std::shared_ptr<TabSliderView> tabSliderView_;
    std::shared_ptr<ListView> dynamicListView_;
    std::shared_ptr<ListView> activityListView_;
    std::shared_ptr<AlertView> alertView_;
};
