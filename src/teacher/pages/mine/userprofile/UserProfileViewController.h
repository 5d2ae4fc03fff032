#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

// "个人资料": the three parts of a public profile (basic information,
// identity verification, the provider advert), each a row with a hint and the
// server's status, opening the page that edits it.
class UserProfileViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kChangedNotify = "UserProfileViewControllerNotify";
    static constexpr const char* kBasicInfoNotify = "BasicInfoViewControllerNotify";
    static constexpr const char* kIdentityNotify = "UserIdentityHomeViewControllerNotify";
    static constexpr const char* kAdvertNotify = "ProviderAdViewControllerNotify";

    std::string className() const override { return "UserProfileViewController"; }

    void markListViewAsNeedRefresh();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    bool needRefreshListViewData() const { return needRefreshListViewData_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
    bool needRefreshListViewData_ = false;
};
