#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataSilentLoader;
class TabSliderView;

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The school's leave requests in two tabs, pending and processed. Pending
// requests carry ticks so that a ticked set is approved or refused at once; a
// tap on a request opens its detail. Both lists are fetched again each time
// the page comes into view and after each decision, and a request the user
// unticked stays unticked when the page comes back.
class LeaveViewController : public BaseViewController,
                            public ListViewDelegate,
                            public TabSliderViewDelegate,
                            public UIPullDownListViewDelegate {
public:
    // The two list kinds ("operType") and the two decisions ("status").
    enum : std::int32_t { kOperTypePending = 0, kOperTypeProcessed = 1 };
    static constexpr const char* kStatusApprove = "2";
    static constexpr const char* kStatusRefuse = "3";

    ~LeaveViewController() override;

    // A decision button of the bulk bar and of the detail page: 60 x 30, 7
    // from the top, white 12-point title on `colour`.
    static std::shared_ptr<ui::Button> decisionButton(
        const std::string& title, const std::string& colour, double left, std::function<void()> action);
    std::string className() const override { return "LeaveViewController"; }

    // Shows tab `index` (0 pending, 1 processed), making and loading its list first when needed.
    void activeListViewIndex(int index);
    std::shared_ptr<ListView> createListView(const SectionData::CellClass& cellClass);
    void setupTopView();
    // Ticks or unticks every pending request.
    void onSelectAll();
    // After one row was ticked or unticked: the select-all tick follows the rows.
    void onCellSelect();
    void approve();
    void disApprove();
    // The ticked pending ids, comma-joined, into `leaveIds`; false when none is ticked.
    bool checkSelected();
    // Loads both lists again (the processed one once it exists).
    void reLoad();
    void headerRereshing();

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    bool selectAll() const { return selectAll_; }
    const std::string& leaveIds() const { return leaveIds_; }
    const std::vector<std::string>& uncheckIds() const { return uncheckIds_; }
    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::shared_ptr<ListView>& listView1() const { return listView1_; }
    const std::shared_ptr<ListView>& listView2() const { return listView2_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void decide(const char* status);
    void showSelectAll();
    DataResultPtr items() const;

    std::shared_ptr<TabSliderView> tabSliderView_;
    bool selectAll_ = true;
    std::shared_ptr<ListView> listView1_;
    std::shared_ptr<ListView> listView2_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::ImageView> checkIcon_;
    std::string leaveIds_;
    std::vector<std::string> uncheckIds_;
    std::shared_ptr<DataSilentLoader> approvalLoader_;
};
