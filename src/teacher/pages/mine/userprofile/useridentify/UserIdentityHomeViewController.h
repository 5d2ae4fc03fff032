#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "认证设置": the four kinds of identity verification with their review
// states; each row opens the page that sends that kind for review.
class UserIdentityHomeViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kChangedNotify = "UserIdentityHomeViewControllerNotify";

    std::string className() const override { return "UserIdentityHomeViewController"; }

    void markListViewAsNeedRefresh();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    bool needRefreshListViewData() const { return needRefreshListViewData_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<FormView> formView_;
    bool needRefreshListViewData_ = false;
};
