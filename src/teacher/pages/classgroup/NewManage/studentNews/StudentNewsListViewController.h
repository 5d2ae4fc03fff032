#pragma once

#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>

class ListView;
class StudentNewsListHeadView;

// The class's news for reading ("班级新闻"): the carousel of the reply's
// "activityList" above the rows, ten a page, and "管理" for those who may
// manage the class's news. It reloads from page 1 on a pull and whenever an
// item is published, changed or deleted. The activity list derives from it.
class StudentNewsListViewController : public BaseViewController,
                                      public ListViewDelegate,
                                      public UIPullDownListViewDelegate {
public:
    std::string className() const override { return "StudentNewsListViewController"; }
    // The list kind asked for: 1 news.
    static std::int32_t typeOfList() { return 1; }
    virtual std::int32_t listType() const { return typeOfList(); }

    // Refreshes section 0 from page 1.
    void refreshViewController();
    // "管理": the management list of the list's kind.
    void checkManage();
    void headerRereshing();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<StudentNewsListHeadView>& headView() const { return headView_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<StudentNewsListHeadView> headView_;
};
