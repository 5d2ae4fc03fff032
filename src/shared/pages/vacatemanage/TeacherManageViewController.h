#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class LaceView;
class ListView;
class UIPullDownListView;

// "请假处理": the leave notes parents wrote for the children of the teacher's
// class, in the service's order, each acknowledged with its "知道了".
class TeacherManageViewController : public BaseViewController,
                                    public ListViewDelegate,
                                    public UIPullDownListViewDelegate {
public:
    ~TeacherManageViewController() override;
    std::string className() const override { return "TeacherManageViewController"; }

    // Pull to refresh: back to the first page.
    void refreshing();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<LaceView> laceView_;
    std::shared_ptr<ListView> listView_;
};
