#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;

// What the two dictionary pickers share: one dictionary, fetched by its type
// every time the page opens, as a plain list; a tap hands the entry to the
// opener (before the page closes), then closes the page. The list's own
// loading, error (a tap loads again) and empty rows show the load.
class DictPickerPage : public BaseViewController, public ListViewDelegate {
public:
    std::int32_t dictType() const { return dictType_; }
    void setDictType(std::int32_t type) { dictType_ = type; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    // The title of the type, "" for none.
    virtual std::string titleForType() const = 0;
    virtual SectionData::CellClass rowClass() const = 0;
    // Tells the opener about the picked entry.
    virtual void picked(const DataItemPtr& item) = 0;

private:
    std::int32_t dictType_ = 0;
    std::shared_ptr<ListView> listView_;
};
