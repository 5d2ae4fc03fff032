#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// The live schedule ("直播单"): the school's broadcasts as cover rows. The
// user starts streaming one of their own ("开播") or swipes one of their own
// away to delete it; "新建" opens the form that creates one, unless the
// school already holds as many as the server allows.
class LiveListViewController : public BaseViewController, public ListViewDelegate, public UIPullDownListViewDelegate {
public:
    static constexpr const char* kRefreshLiveListViewController = "RefreshLiveListViewController";

    static std::shared_ptr<LiveListViewController> openLiveListViewController(
        const std::shared_ptr<ui::ViewController>& from);
    ~LiveListViewController() override;
    std::string className() const override { return "LiveListViewController"; }

    void addLiveListView();
    void headerRereshing();
    void delLiveListViewData();
    void markListViewAddLiveListData();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    std::optional<bool> canEditRowAtIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::optional<bool> removeCell(ListView& listView, DataTableCell& cell) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    bool isMaxCount() const { return isMaxCount_; }
    const std::string& liveListId() const { return liveListId_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
    std::string liveListId_;
    std::string userId_;
    bool isMaxCount_ = false;
};
