#include "kit/listview/ListView.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/EmptyTableCell.h"
#include "kit/listview/ErrorTableCell.h"
#include "kit/listview/ListViewCellSelectorDelegate.h"
#include "kit/listview/LoadingTableCell.h"
#include "kit/listview/MoreTableCell.h"
#include "kit/net/DataCenter.h"
#include "platform/ui/Label.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A data row showing its record's "title".
class TitleCell : public DataTableCell {
public:
    void bindCellView() override
    {
        title = ui::Label::create({ 10, 0, 300, 44 });
        contentView().addSubview(title);
    }
    void bindCellData() override { title->setText(detail() ? detail()->getString("title") : ""); }
    std::shared_ptr<ui::Label> title;
};

class TallCell : public TitleCell {
public:
    static double heightForCell(ListView&, ui::IndexPath) { return 80; }
};

// A page: hands out idle requests (the test delivers their replies) and
// records what the list told it.
class FakePage : public ListViewDelegate {
public:
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override
    {
        requestedPages.push_back(section.pageAt());
        if (nilLoader)
            return nullptr;
        return std::make_shared<DataCenter>();
    }
    DataResultPtr dataCacheForSection(SectionData&) override { return cached; }
    bool dataLoadedForSection(SectionData&, const DataResultPtr& result, bool isCachedData) override
    {
        loaded.push_back({ result, isCachedData });
        return takesItems;
    }
    bool loadData(ListView&, ui::IndexPath) override
    {
        ++retryTaps;
        return answersRetry;
    }
    void selectedIndexPath(ListView&, ui::IndexPath ip) override { selected.push_back(ip); }
    void onTurnPage(ListView&, ui::IndexPath) override { ++turnPages; }
    std::optional<bool> removeCell(ListView&, DataTableCell& cell) override
    {
        removed.push_back(cell.detail());
        return allowRemove;
    }
    void listViewOnReloaded(ListView&) override { ++reloads; }

    std::vector<std::uint32_t> requestedPages;
    bool nilLoader = false;
    DataResultPtr cached;
    bool takesItems = false;
    std::vector<std::pair<DataResultPtr, bool>> loaded;
    int retryTaps = 0;
    bool answersRetry = false;
    std::vector<ui::IndexPath> selected;
    int turnPages = 0;
    std::vector<DataItemPtr> removed;
    std::optional<bool> allowRemove;
    int reloads = 0;
};

// A reply of `count` rows numbered from `first`, with the total count.
DataResultPtr page(int first, int count, std::uint64_t total, bool error = false, const std::string& message = "")
{
    auto r = DataResult::create();
    for (int i = 0; i < count; ++i)
        r->items()->addObject(
            DataItem::fromDictionary({ { "id", first + i }, { "title", "row " + std::to_string(first + i) } }));
    r->setTotalCount(total);
    r->setHasError(error);
    r->setMessage(message);
    return r;
}

class ListViewTest : public testing_support::EnvironmentTest {
protected:
    ListViewTest()
    {
        page_ = std::make_shared<FakePage>();
        list_ = ListView::listViewForDelegate(page_);
        list_->setFrame({ 0, 0, 320, 300 });
        section_ = SectionData::sectionWithListView(list_, DataTableCell::cls<TitleCell>());
    }

    // The reply of the request in flight.
    void deliver(const DataResultPtr& reply)
    {
        ASSERT_TRUE(section_->dataLoader()) << "no request in flight";
        section_->onReceived(*section_->dataLoader(), reply);
    }
    int rows() { return list_->numberOfRowsInSection(*list_, 0); }
    std::string statusClass()
    {
        int n = int(section_->listData()->getItemsCount());
        if (rows() <= n)
            return "";
        return list_->cellClassAtIndexPath({ 0, n }).name();
    }
    void scrollToBottom()
    {
        list_->layoutIfNeeded();
        list_->setContentOffset(list_->maximumContentOffset());
        list_->scrollViewDidEndDecelerating(*list_);
    }

    std::shared_ptr<FakePage> page_;
    std::shared_ptr<ListView> list_;
    std::shared_ptr<SectionData> section_;
};

struct RowCase {
    const char* name;
    std::int32_t status;
    int items;
    std::uint64_t total;
    std::uint32_t pageAt;
    bool ok;
    int rows;
    const char* statusRow;
};

TEST_F(ListViewTest, RowsAndStatusRowPerSectionState)
{
    const RowCase cases[] = {
        { "not started", 0, 3, 3, 1, true, 3, "" },
        { "first load running", 1, 0, 0, 1, true, 1, "LoadingTableCell" },
        { "next page running", 1, 10, 25, 2, true, 11, "LoadingTableCell" },
        { "finished with rows", 2, 10, 10, 1, true, 10, "" },
        { "finished, nothing held", 2, 0, 0, 1, true, 1, "EmptyTableCell" },
        { "failed first load", 2, 0, 0, 1, false, 1, "ErrorTableCell" },
        { "failed next page", 2, 10, 25, 2, false, 11, "ErrorTableCell" },
        { "more pages", 2, 10, 25, 1, true, 11, "MoreTableCell" },
        { "last page reached", 2, 25, 25, 3, true, 25, "" },
        { "reply without total", 2, 10, 0, 1, true, 10, "" },
        { "status set by the page", 7, 2, 2, 1, true, 3, "MoreTableCell" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        section_->listData()->clear();
        for (int i = 0; i < c.items; ++i)
            section_->listData()->items()->addObject(DataItem::fromDictionary({ { "id", i } }));
        section_->listData()->setTotalCount(c.total);
        section_->setSectionStatus(c.status);
        section_->setPageAt(c.pageAt);
        section_->setIsLoadDataOK(c.ok);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(statusClass(), c.statusRow);
    }
}

TEST_F(ListViewTest, PagesTenAtATimeAndAsksEachNextPageOnce)
{
    EXPECT_EQ(rows(), 0) << "a new section shows nothing until it loads";
    section_->loadData();
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1 }));
    EXPECT_EQ(statusClass(), "LoadingTableCell");

    deliver(page(0, 10, 25));
    EXPECT_EQ(section_->listData()->getItemsCount(), 10u);
    EXPECT_EQ(section_->listData()->totalCount(), 25u);
    EXPECT_EQ(statusClass(), "MoreTableCell");
    EXPECT_EQ(page_->requestedPages.size(), 1u) << "300 points show under 7 rows: not at the bottom";

    scrollToBottom();
    scrollToBottom();
    list_->autoCheckAndLoadNextPage();
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2 })) << "asked once while it loads";
    EXPECT_EQ(section_->pageAt(), 2u);
    deliver(page(10, 10, 25));
    EXPECT_EQ(section_->listData()->getItemsCount(), 20u);
    EXPECT_EQ(statusClass(), "MoreTableCell");

    scrollToBottom();
    scrollToBottom();
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2, 3 }));
    deliver(page(20, 5, 25));
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(statusClass(), "");
    EXPECT_TRUE(section_->loadFinished());

    scrollToBottom();
    EXPECT_EQ(page_->requestedPages.size(), 3u) << "nothing more once finished";
}

TEST_F(ListViewTest, ShortFirstPageLoadsTheNextAtOnce)
{
    list_->setFrame({ 0, 0, 320, 600 });
    section_->loadData();
    deliver(page(0, 10, 25));
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2 }));
}

TEST_F(ListViewTest, AutomaticPagingCanBeSwitchedOff)
{
    ListView::setAllowAutoLoadNextPage(false);
    list_->setFrame({ 0, 0, 320, 600 });
    section_->loadData();
    deliver(page(0, 10, 25));
    EXPECT_EQ(page_->requestedPages.size(), 1u);
    ListView::setAllowAutoLoadNextPage(true);
}

TEST_F(ListViewTest, ReplyWithoutTotalFinishesTheSection)
{
    list_->setFrame({ 0, 0, 320, 600 });
    section_->loadData();
    deliver(page(0, 10, 0));
    EXPECT_TRUE(section_->loadFinished());
    EXPECT_FALSE(section_->hasNextPage());
    EXPECT_EQ(page_->requestedPages.size(), 1u);
    EXPECT_EQ(rows(), 10);
}

TEST_F(ListViewTest, RefreshReplacesTheRowsAndJumpsToTheTop)
{
    section_->loadData();
    deliver(page(0, 10, 25));
    scrollToBottom();
    deliver(page(10, 10, 25));
    ASSERT_EQ(section_->listData()->getItemsCount(), 20u);
    list_->setContentOffset({ 0, 200 });

    section_->refreshData();
    EXPECT_EQ(section_->pageAt(), 1u);
    EXPECT_EQ(section_->listData()->getItemsCount(), 20u) << "old rows stay until the reply";
    section_->refreshData();
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2, 1 })) << "a refresh during a load is ignored";

    deliver(page(100, 10, 12));
    EXPECT_EQ(section_->listData()->getItemsCount(), 10u);
    EXPECT_EQ(section_->getItem(0)->getInt("id"), 100);
    EXPECT_EQ(section_->listData()->totalCount(), 12u);
    EXPECT_EQ(list_->contentOffset().y, 0);
}

TEST_F(ListViewTest, HoveringRefreshKeepsTheScrollPosition)
{
    section_->setHovering(true);
    section_->loadData();
    deliver(page(0, 10, 25));
    list_->setContentOffset({ 0, 100 });
    section_->refreshData();
    deliver(page(0, 10, 25));
    EXPECT_EQ(list_->contentOffset().y, 100);
}

TEST_F(ListViewTest, FailedRefreshShowsOnlyTheErrorRowAndTapRetriesTheSamePage)
{
    // At the bottom a failed load is retried by itself; here the taps are tested.
    ListView::setAllowAutoLoadNextPage(false);
    section_->loadData();
    deliver(page(0, 10, 25));
    section_->refreshData();
    deliver(page(0, 3, 0, true, "server down"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(statusClass(), "ErrorTableCell");
    EXPECT_EQ(ErrorTableCell::getErrorMessage(*list_, 0), "server down");

    list_->didSelectRowAtIndexPath(*list_, { 0, 0 });
    EXPECT_EQ(page_->retryTaps, 1);
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 1, 1 })) << "the section retried page 1";

    deliver(page(0, 0, 0, true));
    page_->answersRetry = true;
    list_->didSelectRowAtIndexPath(*list_, { 0, 0 });
    EXPECT_EQ(page_->requestedPages.size(), 3u) << "a page answering the tap retries itself";
}

TEST_F(ListViewTest, FailedNextPageKeepsItsNumberForTheRetry)
{
    section_->loadData();
    deliver(page(0, 10, 25));
    scrollToBottom();
    list_->setContentOffset({ 0, 0 });
    deliver(page(0, 0, 0, true));
    EXPECT_EQ(section_->pageAt(), 2u);
    EXPECT_EQ(statusClass(), "ErrorTableCell");
    scrollToBottom();
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2, 2 }));
}

TEST_F(ListViewTest, TapsOnRows)
{
    section_->loadData();
    deliver(page(0, 10, 25));
    list_->didSelectRowAtIndexPath(*list_, { 0, 4 });
    EXPECT_EQ(page_->selected, (std::vector<ui::IndexPath> { { 0, 4 } }));
    list_->didSelectRowAtIndexPath(*list_, { 0, 10 });
    EXPECT_EQ(page_->turnPages, 1);
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 2 }));
    list_->didSelectRowAtIndexPath(*list_, { 0, 10 });
    EXPECT_EQ(page_->requestedPages.size(), 2u) << "the loading row does nothing";
    EXPECT_FALSE(list_->indexPathForSelectedRow());
}

TEST_F(ListViewTest, EmptyRowTapRefreshes)
{
    section_->loadData();
    deliver(page(0, 0, 0));
    EXPECT_EQ(statusClass(), "EmptyTableCell");
    EXPECT_EQ(EmptyTableCell::getErrorMessage(*list_, 0), LibStrings::get_common_text_data_is_empty());
    list_->didSelectRowAtIndexPath(*list_, { 0, 0 });
    EXPECT_EQ(page_->requestedPages, (std::vector<std::uint32_t> { 1, 1 }));
}

TEST_F(ListViewTest, CachedDataIsTakenWithoutARequest)
{
    page_->cached = page(0, 4, 4);
    section_->loadData();
    EXPECT_TRUE(page_->requestedPages.empty());
    EXPECT_EQ(section_->listData()->getItemsCount(), 4u);
    ASSERT_EQ(page_->loaded.size(), 1u);
    EXPECT_TRUE(page_->loaded[0].second);
}

TEST_F(ListViewTest, PageTakingTheItemsGetsOnlyTheEnvelopeFields)
{
    page_->takesItems = true;
    section_->loadData();
    auto reply = page(0, 10, 25, false, "hello");
    reply->detailinfo()->setString("yes", "extra");
    deliver(reply);
    EXPECT_EQ(section_->listData()->getItemsCount(), 0u);
    EXPECT_EQ(section_->listData()->totalCount(), 0u);
    EXPECT_EQ(section_->listData()->message(), "hello");
    EXPECT_EQ(section_->listData()->detailinfo()->getString("extra"), "yes");
    ASSERT_EQ(page_->loaded.size(), 1u);
    EXPECT_FALSE(page_->loaded[0].second);
}

TEST_F(ListViewTest, LoadDuringALoadRestartsAndTheOldReplyIsNeverTaken)
{
    section_->loadData();
    auto first = section_->dataLoader();
    section_->loadData();
    EXPECT_NE(section_->dataLoader(), first);
    section_->onReceived(*first, page(0, 10, 25));
    EXPECT_EQ(section_->listData()->getItemsCount(), 0u);
    EXPECT_EQ(section_->sectionStatus(), SectionDataStatusLoading);
}

// Fault: a next page repeating rows (a row was added on the server between
// two pages) showed them twice.
TEST_F(ListViewTest, NextPageSkipsRowsAlreadyHeld)
{
    section_->listData()->setItemUniqueKey("id");
    section_->loadData();
    deliver(page(0, 10, 25));
    scrollToBottom();
    deliver(page(9, 10, 25));
    EXPECT_EQ(section_->listData()->getItemsCount(), 19u);
    EXPECT_EQ(section_->listData()->countItemsWithStringValue("9", "id"), 1);
}

// Fault: without a request the loading row stayed for ever.
TEST_F(ListViewTest, NoRequestEndsTheLoadInsteadOfLoadingForever)
{
    page_->nilLoader = true;
    section_->loadData();
    EXPECT_EQ(section_->sectionStatus(), SectionDataStatusLoaded);
    EXPECT_EQ(statusClass(), "EmptyTableCell");

    page_->nilLoader = false;
    section_->loadData();
    deliver(page(0, 10, 25));
    page_->nilLoader = true;
    list_->didSelectRowAtIndexPath(*list_, { 0, 10 });
    EXPECT_EQ(section_->pageAt(), 1u) << "the page that was never asked is not counted";
    EXPECT_EQ(statusClass(), "MoreTableCell");

    auto orphan = SectionData::create();
    orphan->loadData();
    EXPECT_EQ(orphan->sectionStatus(), SectionDataStatusNotStart) << "a section outside a list does nothing";
}

TEST_F(ListViewTest, DeletingThroughThePage)
{
    list_->setAllowEditCell(true);
    section_->loadData();
    deliver(page(0, 10, 30));
    scrollToBottom();
    deliver(page(10, 10, 30));
    scrollToBottom();
    deliver(page(20, 10, 30));
    ASSERT_EQ(section_->pageAt(), 3u);
    list_->setContentOffset({ 0, 0 });
    list_->layoutIfNeeded();
    EXPECT_TRUE(list_->canEditRowAtIndexPath(*list_, { 0, 0 }));

    page_->allowRemove = false;
    list_->commitEditingStyle(*list_, ui::TableViewCellEditingStyle::Delete, { 0, 1 });
    ASSERT_EQ(page_->removed.size(), 1u);
    EXPECT_EQ(page_->removed[0]->getInt("id"), 1);
    EXPECT_EQ(section_->listData()->getItemsCount(), 30u) << "the page said no";

    page_->allowRemove = true;
    list_->commitEditingStyle(*list_, ui::TableViewCellEditingStyle::Delete, { 0, 1 });
    EXPECT_EQ(section_->listData()->getItemsCount(), 29u);
    EXPECT_EQ(section_->listData()->totalCount(), 29u);
    EXPECT_EQ(section_->pageAt(), 2u);
    EXPECT_EQ(section_->getItem(1)->getInt("id"), 2);
    EXPECT_EQ(list_->numberOfRowsInSection(0), 29);
}

TEST_F(ListViewTest, DeletingTheLastRowShowsTheEmptyRow)
{
    list_->setAllowEditCell(true);
    section_->loadData();
    deliver(page(0, 1, 1));
    list_->layoutIfNeeded();
    list_->commitEditingStyle(*list_, ui::TableViewCellEditingStyle::Delete, { 0, 0 });
    EXPECT_EQ(list_->numberOfRowsInSection(0), 1);
    EXPECT_EQ(statusClass(), "EmptyTableCell");
    EXPECT_FALSE(list_->canEditRowAtIndexPath(*list_, { 0, 0 })) << "status rows are never edited";
}

TEST_F(ListViewTest, DeletingManyRowsAtOnceRemovesExactlyThoseNamed)
{
    section_->loadData();
    deliver(page(0, 400, 400));
    auto second = list_->addSectionWithDataCellClass(DataTableCell::cls<TitleCell>());
    second->listData()->appendDataItemArray(page(1000, 10, 0)->items());
    second->listData()->setTotalCount(10);
    second->setSectionStatus(SectionDataStatusLoaded);
    list_->reloadData();
    list_->layoutIfNeeded();

    std::vector<ui::IndexPath> doomed;
    for (int row = 0; row < 400; row += 2)
        doomed.push_back({ 0, row });
    doomed.push_back({ 0, 4 }); // named twice
    doomed.push_back({ 0, 400 }); // a status row, not an item
    doomed.push_back({ 1, 3 });
    doomed.push_back({ 5, 0 }); // no such section
    list_->deleteRowsAtIndexPaths(doomed, ui::TableViewRowAnimation::None);

    ASSERT_EQ(section_->listData()->getItemsCount(), 200u);
    for (std::size_t i = 0; i < 200; ++i)
        ASSERT_EQ(section_->getItem(i)->getInt("id"), int(2 * i + 1));
    EXPECT_EQ(section_->listData()->totalCount(), 200u);
    EXPECT_EQ(second->listData()->getItemsCount(), 9u);
    EXPECT_EQ(second->listData()->countItemsWithStringValue("1003", "id"), 0);
    EXPECT_EQ(list_->numberOfRowsInSection(0), 200);
}

// A row is deleted by its record: every row of the section holding that
// very record goes with it, whether the record is held by its row alone, by
// another row too, or by the page or another section as well; rows of other
// records, text rows and the other section's rows stay.
TEST_F(ListViewTest, DeletingRowsRemovesEveryRowOfTheirRecords)
{
    struct DeleteCase {
        const char* what;
        // The section's rows: a record's number, or -1 for a text row.
        std::vector<int> rows;
        std::vector<int> named;
        // Records the page holds as well.
        std::vector<int> heldByThePage;
        // The rows left, as above.
        std::vector<int> left;
    };
    const DeleteCase cases[] = {
        { "records held by their rows alone", { 0, 1, 2, 3 }, { 1, 3 }, {}, { 0, 2 } },
        { "a record in two rows, one named", { 0, 1, 0, 2 }, { 0 }, {}, { 1, 2 } },
        { "a record in two rows, the later named", { 0, 1, 0, 2 }, { 2 }, {}, { 1, 2 } },
        { "a record in two rows, both named", { 0, 0, 1 }, { 0, 1 }, {}, { 1 } },
        { "a record the page holds too", { 0, 1, 2 }, { 1 }, { 1 }, { 0, 2 } },
        { "the page holds a record not named", { 0, 1, 2 }, { 0 }, { 2 }, { 1, 2 } },
        { "a text row named", { 0, -1, 1 }, { 1 }, {}, { 0, -1, 1 } },
        { "a row named twice and one past the end", { 0, 1, 2 }, { 1, 1, 7 }, {}, { 0, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DataItemPtr> records;
        for (int i = 0; i < 8; ++i)
            records.push_back(DataItem::fromDictionary({ { "id", i }, { "title", "row " + std::to_string(i) } }));
        std::vector<DataItemPtr> held;
        for (int number : c.heldByThePage)
            held.push_back(records[std::size_t(number)]);
        {
            auto list = DataItemArray::create();
            for (int number : c.rows)
                list->addObject(number < 0 ? DataValue("a text row") : DataValue(records[std::size_t(number)]));
            section_->listData()->clearItems();
            section_->listData()->appendDataItemArray(list);
        }
        auto other = list_->addSectionWithDataCellClass(DataTableCell::cls<TitleCell>());
        other->listData()->appendDataItemArray(DataItemArray::fromArray({ records[1] }));
        other->listData()->setTotalCount(1);
        other->setSectionStatus(SectionDataStatusLoaded);
        // From here the rows (of both sections) and the page alone hold the
        // records: a record held by one row alone is let go with it.
        records.clear();
        section_->listData()->setTotalCount(c.rows.size());
        section_->setSectionStatus(SectionDataStatusLoaded);
        list_->reloadData();

        std::vector<ui::IndexPath> doomed;
        for (int row : c.named)
            doomed.push_back({ 0, row });
        list_->deleteRowsAtIndexPaths(doomed, ui::TableViewRowAnimation::None);

        std::vector<int> left;
        for (const auto& value : section_->listData()->items()->toArray()) {
            auto record = value.item();
            left.push_back(record ? record->getInt("id") : -1);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(section_->listData()->totalCount(), c.left.size());
        ASSERT_EQ(other->listData()->getItemsCount(), 1u);
        EXPECT_EQ(other->getItem(0)->getInt("id"), 1);
        list_->deleteDataOfSection(1);
        list_->reloadData();
    }
}

TEST_F(ListViewTest, CellClassesHeightsAndReuse)
{
    struct Chooser : ListViewCellSelectorDelegate {
        ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath ip, SectionData&) override
        {
            return ip.row % 2 ? DataTableCell::cls<TallCell>() : nullptr;
        }
    };
    section_->setDataCellSelector(std::make_shared<Chooser>());
    section_->loadData();
    deliver(page(0, 10, 25));
    EXPECT_EQ(list_->cellClassAtIndexPath({ 0, 0 }).name(), "(anonymous namespace)::TitleCell");
    EXPECT_EQ(list_->cellClassAtIndexPath({ 0, 1 }).name(), "(anonymous namespace)::TallCell");
    EXPECT_EQ(list_->cellClassAtIndexPath({ 0, 10 }).name(), "MoreTableCell") << "status rows never ask";
    EXPECT_EQ(list_->heightForRowAtIndexPath(*list_, { 0, 1 }), 80);
    EXPECT_EQ(list_->heightForRowAtIndexPath(*list_, { 0, 0 }), 44);
    EXPECT_FALSE(list_->cellClassAtIndexPath({ 3, 0 }));
    section_->setIsCellCustomHeight(false);
    EXPECT_EQ(list_->heightForRowAtIndexPath(*list_, { 0, 1 }), 10) << "the padding, without custom heights";
    section_->setIsCellCustomHeight(true);

    list_->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<TitleCell>(list_->ui::TableView::cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title->text(), "row 0");
    EXPECT_EQ(cell->reuseIdentifier(), "cellclass-(anonymous namespace)::TitleCell");
    EXPECT_EQ(cell->sectionData(), section_);
}

TEST_F(ListViewTest, SectionsAndItems)
{
    auto second = list_->addSectionWithDataCellClass(DataTableCell::cls<TitleCell>());
    second->setTag(7);
    second->listData()->items()->addObject(DataItem::fromDictionary({ { "kind", "a" } }));
    second->listData()->items()->addObject(DataItem::fromDictionary({ { "kind", "b" } }));
    EXPECT_EQ(list_->dataOfSectionTag(7), second);
    EXPECT_EQ(list_->indexOfSectionData(second.get()), 1);
    EXPECT_FALSE(list_->dataOfSection(2));
    EXPECT_FALSE(list_->dataOfIndexPath({ 1, 2 }));
    EXPECT_EQ(list_->indexPathsForKey("kind", "b"), (std::vector<ui::IndexPath> { { 1, 1 } }));
    EXPECT_TRUE(list_->indexPathsForKey("kind", "").empty());
    EXPECT_EQ(second->indexOfData(second->getItem(1)), 1);

    int reloads = page_->reloads;
    EXPECT_EQ(list_->updateItemsDataForIndexPathsWithIntValue({ { 1, 0 }, { 1, 1 }, { 1, 0 }, { 5, 0 } }, "n", 3), 3);
    EXPECT_EQ(second->getItem(1)->getString("n"), "3");
    EXPECT_EQ(page_->reloads, reloads) << "no reload";

    EXPECT_FALSE(list_->deleteDataOfSection(2));
    EXPECT_TRUE(list_->deleteDataOfSection(1));
    EXPECT_EQ(list_->dataOfSectionCount(), 1);
}

TEST_F(ListViewTest, DelayedReloadCoalesces)
{
    int before = page_->reloads;
    list_->delayReloadData();
    advance(0.03);
    list_->delayReloadData();
    advance(0.03);
    EXPECT_EQ(page_->reloads, before);
    advance(0.03);
    EXPECT_EQ(page_->reloads, before + 1);
}

TEST_F(ListViewTest, StopLoadingForgetsThePageAndTheRequests)
{
    section_->loadData();
    std::weak_ptr<DataCenter> loader = section_->dataLoader();
    list_->stopLoading();
    EXPECT_FALSE(list_->ctrl());
    EXPECT_EQ(list_->dataOfSectionCount(), 0);
    EXPECT_FALSE(section_->dataLoader());
    EXPECT_TRUE(loader.expired());
    EXPECT_FALSE(section_->listView());
}

TEST_F(ListViewTest, StatusRowTexts)
{
    section_->setPageSize(20);
    section_->loadData();
    deliver(page(0, 20, 50));
    list_->layoutIfNeeded();
    list_->setContentOffset(list_->maximumContentOffset());
    list_->layoutIfNeeded();
    auto more = std::dynamic_pointer_cast<MoreTableCell>(list_->ui::TableView::cellForRowAtIndexPath({ 0, 20 }));
    ASSERT_TRUE(more);
    std::string next = LibStrings::get_common_text_next_items_format__int();
    next.replace(next.find("%d"), 2, "20");
    EXPECT_EQ(more->label()->text(), next);
}

} // namespace
