#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;
class PointDetailTopView;

// "积分明细": a user's dated points entries, ten a page, under a column header.
class PointDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "PointDetailViewController"; }

    // Pushes the history of the user with that id from `from`.
    static std::shared_ptr<PointDetailViewController> openPointDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& relateId);

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::string& relateId() const { return relateId_; }
    const std::shared_ptr<PointDetailTopView>& topView() const { return topView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    std::string relateId_;
    std::shared_ptr<PointDetailTopView> topView_;
    std::shared_ptr<ListView> listView_;
};
