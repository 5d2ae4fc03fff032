#pragma once

#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;

// The base of the class's management lists of activities, news and notices:
// one section of the class's items, ten a page, "新建" on the right, pull to
// reload. Every page reloads from page 1 when either editor publishes
// ("AddNewsPublishSuccess", "AddNoticePublishSuccess"), whatever its own kind.
// By itself it lists activities and "新建" does nothing; it is never opened
// alone.
class ManageListViewController : public BaseViewController, public ListViewDelegate, public UIPullDownListViewDelegate {
public:
    static constexpr std::int32_t kPageSize = 10;

    std::string className() const override { return "ManageListViewController"; }

    // Reloads the section from page 1, replacing its rows.
    void refreshViewController();
    // "新建".
    virtual void rightBarButtonItemAction();
    void onRightBar() override { rightBarButtonItemAction(); }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void init() override;
    void viewDidLoad() override;
    virtual std::string pageTitle() const { return "活动管理"; }
    virtual DataTableCell::CellClass rowClass() const;
    // The record type the news and activity lists ask for (1 news, 2 activity).
    virtual std::int32_t manageType() const { return 2; }

private:
    std::shared_ptr<ListView> listView_;
};
