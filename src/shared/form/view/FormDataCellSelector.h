#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <cstdint>
#include <map>

// The cell-type table of the form lists: each row's "cellType" picks the
// cell that draws it; a type outside the table is drawn by ClearEmptyCell (a
// band with the row's title, or a gap). Later areas add their own types in
// two ways: a page's selector derives from this one and answers its own types
// (100 and above) before passing the rest on, or an area registers a type
// for every form list with `registerCellClass`.
class FormDataCellSelector : public ListViewCellSelectorDelegate {
public:
    using CellClass = ui::Class<DataTableCell>;

    static std::shared_ptr<FormDataCellSelector> create() { return std::make_shared<FormDataCellSelector>(); }

    CellClass getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
    // The class for a type: registered types first, then the built-in table,
    // else ClearEmptyCell.
    virtual CellClass cellClassForType(std::int32_t cellType) const;

    // Makes `cellType` draw with `cellClass` in every form list of this
    // environment (a type of the built-in table is replaced).
    static void registerCellClass(std::int32_t cellType, CellClass cellClass);
    static void unregisterCellClass(std::int32_t cellType);

    // The class handles of the built-in table, made once per process.
    static const CellClass& builtInClassForType(std::int32_t cellType);
};
