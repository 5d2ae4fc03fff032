#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <memory>

// The rows of the contacts home: gaps, a family group's entry row when the
// service marks a record with "ContactsFamilyGroupCellFlag", else a person
// or group row.
class ContactsCellSelector : public ListViewCellSelectorDelegate {
public:
    static constexpr const char* kFamilyGroupFlag = "ContactsFamilyGroupCellFlag";

    static std::shared_ptr<ContactsCellSelector> create() { return std::make_shared<ContactsCellSelector>(); }
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
