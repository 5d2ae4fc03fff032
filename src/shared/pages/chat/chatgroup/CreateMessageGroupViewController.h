#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AddUserListView;

// The friend picker that starts a group chat with the ticked friends. It is
// also the base of other pickers (parents for a mass text, parents given
// publishing rights): they may replace `viewDidLoad` (calling this one
// first), `updateRightButtonText`, `dataCenterForSection` and
// `dataLoadedForSection`; the list, its reload and the ticking stay these.
class CreateMessageGroupViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kNoFriendsText = "你当前还没有好友。\n点击下面的按钮可以邀请好友。";
    static constexpr const char* kWorkingTip = "处理中,请稍等...";
    static constexpr const char* kNewGroupName = "未命名";

    std::string className() const override { return "CreateMessageGroupViewController"; }

    void markListDataRequireRefresh();
    // Starts the friends over, unless the first section is loading now.
    void clearAndReloadListView();
    virtual void updateRightButtonText();
    // Creates the group chat with the ticked friends and opens it.
    void submitData();

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::shared_ptr<AddUserListView>& listView() const { return listView_; }
    bool needRefreshListView() const { return needRefreshListView_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Puts the no-friends text on a reply without rows (the empty row shows it).
    static void showNoFriendsText(SectionData& section, const DataResultPtr& result);

    std::shared_ptr<AddUserListView> listView_;
    bool needRefreshListView_ = false;
};
