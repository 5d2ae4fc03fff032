#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class CCSegmentedControl;
class ListView;

// The video home: live broadcasts and recorded videos in two lists side by
// side in a paging scroll view, switched by the segmented control in the bar
// or by swiping. A row's play icon opens the video's detail; the right bar
// button opens the user's live schedule.
class VideoPlayViewController : public BaseViewController,
                                public ListViewDelegate,
                                public UIPullDownListViewDelegate,
                                public ui::ScrollViewDelegate {
public:
    ~VideoPlayViewController() override;
    std::string className() const override { return "VideoPlayViewController"; }

    void valueChanged(CCSegmentedControl& control);
    void openLiveListView();
    void headerRereshing();
    std::shared_ptr<ListView> createListView(const SectionData::CellClass& cellClass, int page);

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;
    // ui::ScrollViewDelegate
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::shared_ptr<CCSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ListView>& liveList() const { return liveList_; }
    const std::shared_ptr<ListView>& recordedList() const { return recordedList_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<CCSegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ListView> liveList_;
    std::shared_ptr<ListView> recordedList_;
};
