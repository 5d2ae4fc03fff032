#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/ListViewHeaderDelegate.h"
#include "kit/listview/SectionData.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os {
class Timer;
}

// The list of every list page: a table that is its own data source and
// delegate and shows a sequence of sections. After the data rows of a
// section it adds at most one status row (loading, next page, empty or
// error); reaching the bottom of the last section loads its next page. The
// page that owns it is its controller (`ctrl`, held weakly): it supplies the
// requests, may take over replies, and hears taps and edits.
//
//   auto list = ListView::listViewForDelegate(page);
//   auto section = SectionData::sectionWithListView(list, DataTableCell::cls<NoticeCell>());
//   section->loadData();
class ListView : public ui::TableView,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate,
                 public ListViewHeaderDelegate {
public:
    // A new list of type T (a ListView or a subclass), set up and then given
    // `didCreate` so subclasses can add their sections.
    template <class T = ListView>
    static std::shared_ptr<T> create(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain)
    {
        auto list = std::make_shared<T>(frame, style);
        ListView& base = *list;
        base.setUp();
        base.didCreate();
        return list;
    }
    static std::shared_ptr<ListView> listViewForDelegate(const std::weak_ptr<ListViewDelegate>& ctrl);

    explicit ListView(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~ListView() override;
    std::string className() const override { return "ListView"; }

    // --- Automatic paging, for all lists.
    static void setAllowAutoLoadNextPage(bool allow);
    static bool allowAutoLoadNextPage();

    // --- Controller and switches
    std::shared_ptr<ListViewDelegate> ctrl() const { return ctrl_.lock(); }
    virtual void setCtrl(const std::weak_ptr<ListViewDelegate>& ctrl) { ctrl_ = ctrl; }
    bool allowEditCell() const { return allowEditCell_; }
    void setAllowEditCell(bool allow) { allowEditCell_ = allow; }

    // --- Sections
    const std::vector<std::shared_ptr<SectionData>>& mListData() const { return mListData_; }
    std::shared_ptr<SectionData> addSectionData(const std::shared_ptr<SectionData>& section);
    std::shared_ptr<SectionData> addSectionWithDataCellClass(SectionData::CellClass cellClass);
    std::shared_ptr<SectionData> addSectionWithDataCellSelector(std::shared_ptr<ListViewCellSelectorDelegate> selector);
    std::shared_ptr<SectionData> dataOfSection(int section) const;
    int dataOfSectionCount() const { return int(mListData_.size()); }
    int indexOfSectionData(const SectionData* section) const;
    std::shared_ptr<SectionData> dataOfSectionTag(std::uint32_t tag) const;
    bool deleteDataOfSection(int section);

    // --- Items
    DataItemPtr dataOfIndexPath(ui::IndexPath indexPath) const;
    std::vector<ui::IndexPath> indexPathsForKey(const std::string& key, const std::string& value) const;
    int updateItemsDataForIndexPaths(
        const std::vector<ui::IndexPath>& indexPaths, const std::string& key, const std::string& strValue);
    int updateItemsDataForIndexPathsWithIntValue(
        const std::vector<ui::IndexPath>& indexPaths, const std::string& key, int value);
    int updateItemsDataForIndexPathsWithBoolValue(
        const std::vector<ui::IndexPath>& indexPaths, const std::string& key, bool value);

    // --- Reloading
    void reloadData();
    // One reload 0.05 s after the last call.
    void delayReloadData();
    void clear();
    // Clears the controller, stops every section and empties the list
    // without reloading. A page replacing its list calls it first.
    virtual void stopLoading();

    // --- Editing
    void setEditing(bool editing);
    void enableEdit(bool editing, bool animated);
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::IndexPath indexPath);
    void deleteRowsAtIndexPaths(const std::vector<ui::IndexPath>& indexPaths, ui::TableViewRowAnimation animation);
    void superDeleteRowsAtIndexPaths(const std::vector<ui::IndexPath>& indexPaths, ui::TableViewRowAnimation animation)
    {
        ui::TableView::deleteRowsAtIndexPaths(indexPaths, animation);
    }

    // --- Cells
    SectionData::CellClass cellClassAtIndexPath(ui::IndexPath indexPath) const;
    std::shared_ptr<DataTableCell> cellWithClass(const SectionData::CellClass& cellClass, ui::IndexPath indexPath);

    // Loads the last section's next page when the list shows its bottom.
    void autoCheckAndLoadNextPage();
    bool isAtBottom() const;

    // The title header of a section with `showHeader` (class operation).
    static std::shared_ptr<ui::View> viewForHeaderInSection(ListView& listView, int section);
    using ListViewHeaderDelegate::viewForFooterInSection;

    // --- Table data source and delegate
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    void accessoryButtonTappedForRowWithIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, ui::IndexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

    std::shared_ptr<ListView> sharedList() { return os::sharedSelf(this); }

protected:
    // Wires the table to the list itself; run by `create`.
    void setUp();
    // For subclasses: add the sections here.
    virtual void didCreate() { }

private:
    std::shared_ptr<ui::View> headerViewFor(int section);

    std::vector<std::shared_ptr<SectionData>> mListData_;
    std::weak_ptr<ListViewDelegate> ctrl_;
    bool allowEditCell_ = false;
    std::shared_ptr<os::Timer> delayReloadDataTimer_;
};
