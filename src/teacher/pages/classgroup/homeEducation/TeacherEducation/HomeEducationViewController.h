#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

// "任务表": the tasks of the session's class as its teacher sees them, one
// paged list in the server's order. "新建" opens the task editor, a row
// opens the task's detail, a pull reloads the list, and the list starts
// again at page 1 whenever a task has been published.
class HomeEducationViewController : public BaseViewController,
                                    public ListViewDelegate,
                                    public UIPullDownListViewDelegate {
public:
    static constexpr const char* kPublishedNotify = "EducationNewTaskPublishSucceed";
    static constexpr std::uint32_t kPageSize = 10;

    ~HomeEducationViewController() override;
    std::string className() const override { return "HomeEducationViewController"; }

    void viewDidLoad() override;

    // --- ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    // --- UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;

    // Reloads the list from page 1; the rows stay until the first page arrives.
    void markListViewAsNeedRefresh();
    void headerRereshing();
    // "新建": an empty task editor.
    void onCreatNewTask();

    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void init() override;

private:
    std::shared_ptr<ListView> listView_;
};
