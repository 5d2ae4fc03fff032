#pragma once

#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListViewHeaderDelegate.h"
#include "kit/net/DataCenterDelegate.h"
#include "platform/ui/Class.h"
#include "platform/ui/TableView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class DataCenter;
class ListView;
class ListViewCellSelectorDelegate;
class ListViewDelegate;

enum SectionDataStatus : std::int32_t {
    SectionDataStatusNotStart = 0,
    SectionDataStatusLoading = 1,
    SectionDataStatusLoaded = 2,
};

// One section of a list: its rows (`listData`, all pages loaded so far), its
// paging position, its load status and the cell classes of its rows. It
// loads its pages itself through the request its list's controller supplies
// (`dataCenterForSection`): a refresh replaces the rows, a next page appends
// them, and the total count becomes the larger of the reply's total and the
// rows held before the reply. Main thread only.
class SectionData : public DataCenterDelegate, public std::enable_shared_from_this<SectionData> {
public:
    using CellClass = ui::Class<DataTableCell>;
    using HeaderClass = ui::Class<ListViewHeaderDelegate>;

    static std::shared_ptr<SectionData> create();
    // A new section with that data cell class, added to the list.
    static std::shared_ptr<SectionData> sectionWithListView(
        const std::shared_ptr<ListView>& listView, CellClass cellClass);
    SectionData();
    ~SectionData() override;
    SectionData(const SectionData&) = delete;
    SectionData& operator=(const SectionData&) = delete;

    // Adds the section to the list; answers the section.
    std::shared_ptr<SectionData> into(const std::shared_ptr<ListView>& listView);

    // --- Loading
    void loadData();
    // From page 1; the old rows stay until the reply. Ignored while loading.
    void refreshData();
    // Only when there is a next page.
    void loadDataforNextPage();
    void clearData();
    // Forgets the list and stops the request.
    void stopLoading();
    void onReceived(DataCenter& dataCenter, const DataResultPtr& result) override;
    void onReloginSignal(DataCenter& dataCenter) override;
    // The section as the delegate its page's request reports to (what a
    // controller's `dataCenterForSection` hands the API call).
    std::shared_ptr<DataCenterDelegate> dataCenterDelegate() { return shared_from_this(); }

    // --- Queries
    bool hasNextPage() const;
    bool loadFinished() const;
    DataItemPtr getItem(std::size_t index) const;
    // The index of that very record, -1 when absent.
    std::ptrdiff_t indexOfData(const DataItemPtr& item) const;
    void scrollToIndex(
        std::size_t index, bool animated, ui::TableViewScrollPosition position = ui::TableViewScrollPosition::Middle);

    // --- Fields
    bool hovering() const { return hovering_; }
    void setHovering(bool on) { hovering_ = on; }
    bool showHeader() const { return showHeader_; }
    void setShowHeader(bool on) { showHeader_ = on; }
    bool showFooter() const { return showFooter_; }
    void setShowFooter(bool on) { showFooter_ = on; }
    bool isCellCustomHeight() const { return isCellCustomHeight_; }
    void setIsCellCustomHeight(bool on) { isCellCustomHeight_ = on; }
    bool isLoadDataOK() const { return isLoadDataOK_; }
    void setIsLoadDataOK(bool ok) { isLoadDataOK_ = ok; }
    std::uint32_t tag() const { return tag_; }
    void setTag(std::uint32_t tag) { tag_ = tag; }
    std::int32_t sectionStatus() const { return sectionStatus_; }
    void setSectionStatus(std::int32_t status) { sectionStatus_ = status; }
    std::uint32_t pageAt() const { return pageAt_; }
    void setPageAt(std::uint32_t page) { pageAt_ = page; }
    std::uint32_t pageSize() const { return pageSize_; }
    void setPageSize(std::uint32_t size) { pageSize_ = size; }
    std::uint32_t sectionHeight() const { return sectionHeight_; }
    void setSectionHeight(std::uint32_t height) { sectionHeight_ = height; }
    // Never nullptr.
    const DataResultPtr& listData() const { return listData_; }
    const std::shared_ptr<ListViewCellSelectorDelegate>& dataCellSelector() const { return dataCellSelector_; }
    void setDataCellSelector(std::shared_ptr<ListViewCellSelectorDelegate> selector)
    {
        dataCellSelector_ = std::move(selector);
    }
    const HeaderClass& headerViewClass() const { return headerViewClass_; }
    void setHeaderViewClass(HeaderClass cls) { headerViewClass_ = std::move(cls); }
    const HeaderClass& footerViewClass() const { return footerViewClass_; }
    void setFooterViewClass(HeaderClass cls) { footerViewClass_ = std::move(cls); }
    const CellClass& dataCellClass() const { return dataCellClass_; }
    void setDataCellClass(CellClass cls) { dataCellClass_ = std::move(cls); }
    const CellClass& moreCellClass() const { return moreCellClass_; }
    void setMoreCellClass(CellClass cls) { moreCellClass_ = std::move(cls); }
    const CellClass& errorCellClass() const { return errorCellClass_; }
    void setErrorCellClass(CellClass cls) { errorCellClass_ = std::move(cls); }
    const CellClass& emptyCellClass() const { return emptyCellClass_; }
    void setEmptyCellClass(CellClass cls) { emptyCellClass_ = std::move(cls); }
    const CellClass& loadingCellClass() const { return loadingCellClass_; }
    void setLoadingCellClass(CellClass cls) { loadingCellClass_ = std::move(cls); }
    std::shared_ptr<ListView> listView() const { return listView_.lock(); }
    void setListView(const std::shared_ptr<ListView>& listView) { listView_ = listView; }
    const std::shared_ptr<DataCenter>& dataLoader() const { return dataLoader_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // The number of rows the section shows (data rows and its status row).
    int numberOfRows() const;
    // Whether the row holds an item rather than the status row.
    bool isDataRow(int row) const;

private:
    void onDataLoaded(const DataResultPtr& result, bool isCachedData);
    void mergeReply(const DataResultPtr& result, std::size_t heldBefore);
    std::shared_ptr<ListViewDelegate> controller() const;
    void dropLoader();

    bool isRefreshData_ = false;
    bool hovering_ = false;
    bool showHeader_ = false;
    bool showFooter_ = false;
    bool isCellCustomHeight_ = true;
    bool isLoadDataOK_ = true;
    std::uint32_t tag_ = 0;
    std::int32_t sectionStatus_ = SectionDataStatusNotStart;
    std::uint32_t pageAt_ = 1;
    std::uint32_t pageSize_;
    std::uint32_t sectionHeight_ = 0;
    DataResultPtr listData_;
    std::shared_ptr<ListViewCellSelectorDelegate> dataCellSelector_;
    HeaderClass headerViewClass_;
    HeaderClass footerViewClass_;
    CellClass dataCellClass_;
    CellClass moreCellClass_;
    CellClass errorCellClass_;
    CellClass emptyCellClass_;
    CellClass loadingCellClass_;
    std::weak_ptr<ListView> listView_;
    std::shared_ptr<DataCenter> dataLoader_;
    std::string title_;
};
