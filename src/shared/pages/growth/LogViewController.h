#pragma once

#include "GrowthRecordTypes.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class ListView;
class TabSliderView;

namespace ui {
class ImageView;
class View;
} // namespace ui

// "成长记录": one child's growth records as a timeline down the middle of the
// screen, entries alternating left and right with a year heading where the
// year changes. A tab lists every record, each further tab one record type
// of dictionary 21; each tab's list is made on its first visit. "发布" writes
// a record for the child.
class LogViewController : public BaseViewController, public ListViewDelegate, public TabSliderViewDelegate {
public:
    static constexpr const char* kPublishNotify = "PublishGrowthRecordNotify";

    std::string className() const override { return "LogViewController"; }

    // Pushes the timeline of the student, with its navigation bar, from `from`.
    static std::shared_ptr<LogViewController> openLogViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& studentId);

    void onPublished();
    // Shows the tab's list, making it on the first visit.
    void logListViewAtIndex(std::size_t index);
    // After a publish or a delete: every list made so far starts again from page 1.
    void markListViewAsNeedRefreshData();

    void tabSliderView(TabSliderView& view, int tabIndex) override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::string& studentId() const { return studentId_; }
    const std::vector<std::string>& mArray() const { return mArray_; }
    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    // The list of a tab, or null before its first visit.
    std::shared_ptr<ListView> listViewAt(std::size_t index) const;
    std::size_t currentIndex() const { return currentIndex_; }
    const std::shared_ptr<ui::View>& centerLine() const { return centerLine_; }
    const std::vector<GrowthRecordTypes::Entry>& types() const { return types_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void loadTypes();
    void createListView(std::size_t index);

    std::string studentId_;
    std::vector<std::string> mArray_;
    std::vector<GrowthRecordTypes::Entry> types_;
    std::shared_ptr<TabSliderView> tabSliderView_;
    std::vector<std::shared_ptr<ListView>> listViews_;
    // The side and the year comparison belong to the page: every list, every
    // page of a list and every refresh continue them.
    bool atLeft_ = false;
    std::int32_t lastYear_ = 0;
    std::vector<bool> lineHidden_;
    std::size_t currentIndex_ = 0;
    std::shared_ptr<ui::View> centerLine_;
    std::shared_ptr<ui::ImageView> bgImage_;
};
