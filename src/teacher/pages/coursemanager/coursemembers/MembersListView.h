#pragma once

#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListView.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/os/NotificationCenter.h"

#include <memory>
#include <string>
#include <vector>

class SectionData;

// One tab of the course members page: a list that is its own controller. It
// starts hidden and makes (and loads) its section the first time it is
// shown; the member forms' notifications only mark it stale, and a stale
// list reloads when the page comes into view while it is the visible tab.
class MembersListView : public ListView, public ListViewDelegate {
public:
    using CellClass = DataTableCell::CellClass;
    using ListView::ListView;
    std::string className() const override { return "MembersListView"; }

    // Observes each name with `markDataAsNeedRefresh` for the list's life.
    void responseNotify(const std::vector<std::string>& names);
    void markDataAsNeedRefresh() { needRefreshData_ = true; }
    void refreshDataIfNeeded();
    void createSection();
    // Acts only on a real change; shown for the first time, the list loads.
    void setHidden(bool hidden);

    std::shared_ptr<SectionData> sectionData() const;
    bool needRefreshData() const { return needRefreshData_; }
    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string id) { courseId_ = std::move(id); }
    const std::string& courseTitle() const { return courseTitle_; }
    void setCourseTitle(std::string title) { courseTitle_ = std::move(title); }
    const CellClass& dataCellClass() const { return dataCellClass_; }
    void setDataCellClass(CellClass cellClass);

protected:
    void didCreate() override;

private:
    bool needRefreshData_ = false;
    std::string courseId_;
    std::string courseTitle_;
    CellClass dataCellClass_;
    std::vector<os::NotificationCenter::Token> observers_;
};
