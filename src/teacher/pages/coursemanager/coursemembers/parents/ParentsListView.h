#pragma once

#include "teacher/pages/coursemanager/coursemembers/MembersListView.h"

// The parents tab: a tap opens the parent's page; reloads after an import and after a parent is added.
class ParentsListView : public MembersListView {
public:
    using MembersListView::MembersListView;
    std::string className() const override { return "ParentsListView"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void didCreate() override;
};
