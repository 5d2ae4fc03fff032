#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BCTabSubViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class DataSilentLoader;
class ListView;
class MineTopUserInfoView;

// What the two personal pages share: the header card loaded from
// "user/getUserInfo" once per login (again after a save elsewhere marked it
// stale), and a fixed menu of rows dispatched on their "cellType".
class MinePageBase : public BCTabSubViewController, public ListViewDelegate {
public:
    void loadUserInfo();
    void markDataAsNeedRefresh() { needRefreshUserInfoData_ = true; }
    void onUserProfileUpdate();

    const std::shared_ptr<ListView>& mineListView() const { return mineListView_; }
    const std::shared_ptr<MineTopUserInfoView>& topView() const { return topView_; }
    bool userInfoLoadSuccess() const { return userInfoLoadSuccess_; }
    bool needRefreshUserInfoData() const { return needRefreshUserInfoData_; }
    bool isLoadingUserInfo() const { return userInfoLoading_; }

    // A menu row and a gap row.
    static DataItemPtr menuItem(std::int32_t cellType, const std::string& icon, const std::string& title);
    static DataItemPtr gapItem();

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    virtual std::shared_ptr<MineTopUserInfoView> makeTopView() = 0;
    virtual void setupListViewData() = 0;
    void setRows(std::initializer_list<DataItemPtr> rows);

    std::shared_ptr<ListView> mineListView_;
    std::shared_ptr<MineTopUserInfoView> topView_;

private:
    void stopUserInfoLoader();

    std::shared_ptr<DataSilentLoader> userInfoLoader_;
    bool userInfoLoading_ = false;
    std::uint64_t loadGeneration_ = 0;
    bool userInfoLoadSuccess_ = false;
    bool needRefreshUserInfoData_ = false;
};
