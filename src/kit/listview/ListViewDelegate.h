#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>

class DataCenter;
class DataTableCell;
class ListView;
class SectionData;

namespace ui {
class View;
}

// What a list asks of the page that owns it (its `ctrl`). Every operation is
// optional: the defaults below mean "not implemented", and the list then
// does what it does without a controller.
class ListViewDelegate {
public:
    virtual ~ListViewDelegate() = default;

    // After every reload of the table.
    virtual void listViewOnReloaded(ListView&) { }
    // A data row was tapped; the list deselects it afterwards.
    virtual void selectedIndexPath(ListView&, ui::IndexPath) { }
    // The next-page row was tapped, before the next page is asked for.
    virtual void onTurnPage(ListView&, ui::IndexPath) { }
    // The error row was tapped. True: the page retries itself, the section
    // does not reload.
    virtual bool loadData(ListView&, ui::IndexPath) { return false; }
    virtual std::optional<ui::TableViewCellEditingStyle> editingStyleForRowAtIndexPath(ListView&, ui::IndexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> canEditRowAtIndexPath(ListView&, ui::IndexPath) { return std::nullopt; }
    // The user confirmed deleting the row of `cell`; false keeps it.
    virtual std::optional<bool> removeCell(ListView&, DataTableCell&) { return std::nullopt; }
    virtual void addCellForRowAtIndexPath(ListView&, ui::IndexPath) { }
    virtual void accessoryButtonTappedForRowWithIndexPath(ListView&, ui::IndexPath) { }
    // When answered, decides the header of every section.
    virtual std::optional<double> heightForHeaderInSection(ListView&, int) { return std::nullopt; }
    virtual std::optional<std::shared_ptr<ui::View>> viewForHeaderInSection(ListView&, int) { return std::nullopt; }
    virtual void listViewDidScroll(ListView&) { }

    // The request of each load of the section, built from its `pageAt` and
    // `pageSize`; nullptr makes no request.
    virtual std::shared_ptr<DataCenter> dataCenterForSection(SectionData&) { return nullptr; }
    // Data to take at once instead of a request; nullptr goes on to the request.
    virtual DataResultPtr dataCacheForSection(SectionData&) { return nullptr; }
    // Every reply, before the section merges it. True: the page has taken
    // the rows itself and the section merges nothing.
    virtual bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool /*isCachedData*/) { return false; }
};
