#pragma once

#include "teacher/pages/coursemanager/coursemembers/MembersListView.h"

// The students tab: a tap opens the student's page; reloads after a student is saved or imported and after a parent is
// added.
class StudentsListView : public MembersListView {
public:
    using MembersListView::MembersListView;
    std::string className() const override { return "StudentsListView"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void didCreate() override;
};
