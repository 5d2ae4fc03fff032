#pragma once

#include "teacher/pages/coursemanager/coursemembers/MembersListView.h"

// The teachers tab: a tap opens the teacher's page; reloads after a teacher is added.
class TeachersListView : public MembersListView {
public:
    using MembersListView::MembersListView;
    std::string className() const override { return "TeachersListView"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void didCreate() override;
};
