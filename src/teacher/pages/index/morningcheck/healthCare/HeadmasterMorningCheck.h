#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class DataSilentLoader;
class ListView;
class TabSliderView;
class TwoTitleView;

// The headmaster's view of the school's morning check today: one tab a
// grade, each a list of pie charts of the service's rates. Loaded once per
// opening.
class HeadmasterMorningCheck : public BaseViewController, public ListViewDelegate, public TabSliderViewDelegate {
public:
    ~HeadmasterMorningCheck() override;
    std::string className() const override { return "HeadmasterMorningCheck"; }

    void loadData();
    void processData(const DataResultPtr& result);
    std::shared_ptr<ListView> createListView(int index);
    void setupData(const DataItemPtr& grade, const std::shared_ptr<ListView>& listView);
    void showListViewAt(int index);

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;

    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::vector<std::shared_ptr<ListView>>& listArray() const { return listArray_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<TabSliderView> tabSliderView_;
    std::vector<std::shared_ptr<ListView>> listArray_;
    std::shared_ptr<DataSilentLoader> loader_;
};
