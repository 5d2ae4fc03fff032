#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/pages/courseware/view/CousewareCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

// The courseware of one tag (list type 2), or of one famous school or expert
// (type 3, the record's "KeyForFamousType" 1 or 2), as cards. Tags tapped on
// its cards switch this page to that tag instead of opening another.
class CoursewareListViewController : public BaseViewController, public ListViewDelegate, public CousewareCellDelegate {
public:
    static std::shared_ptr<CoursewareListViewController> openCoursewareListViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);
    ~CoursewareListViewController() override;
    std::string className() const override { return "CoursewareListViewController"; }

    // The title for a record: a famous school's or expert's "name", else the
    // tag's "value" in quotes followed by " -- 相关课件".
    static std::string titleFor(const DataItemPtr& record);
    // The list type for a record: 3 for a famous school or expert, else 2.
    static std::int32_t listTypeFor(const DataItemPtr& record);

    // Switches to the record (or reloads the current item with none): a load
    // still running is stopped, so the rows always follow the title.
    void searchCourseware(const DataItemPtr& record) override;

    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    DataItemPtr item_;
    std::shared_ptr<ListView> listView_;
};
