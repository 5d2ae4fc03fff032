#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>

class ListView;

// The famous schools of the courseware library as cards; each card's link
// lists that school's courseware.
class EliteSchoolViewController : public BaseViewController, public ListViewDelegate {
public:
    ~EliteSchoolViewController() override;
    std::string className() const override { return "EliteSchoolViewController"; }

    // 1 famous schools, 2 experts: the list's "type" and every row's "KeyForFamousType".
    virtual std::int32_t famousType() const { return 1; }
    virtual std::string pageTitle() const { return "名校"; }

    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
};
