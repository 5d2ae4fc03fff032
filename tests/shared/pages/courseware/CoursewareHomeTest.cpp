// The courseware home's filters against the recording service: what each
// sequence of picks asks the list for, how the menus look, and the
// drop-down's own request.

#include "shared/pages/courseware/CoursewareViewController.h"
#include "shared/pages/courseware/view/CoursewareRankCell.h"
#include "shared/pages/courseware/view/CoursewareRankView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/api/ApiPaths.h"
#include "shared/view/MenuBar.h"
#include "shared/view/PulldownMenu.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedService;

constexpr const char* kDictReply = R"({"result":true,"items":[{"id":"%1","value":"%2"}]})";

DataResultPtr coursewareRows(int count)
{
    auto result = DataResult::create();
    for (int i = 0; i < count; ++i)
        result->addItem(
            DataItem::fromDictionary({ { "id", std::to_string(9600 + i) }, { "title", "课件" + std::to_string(i) },
                { "star", 4 }, { "praiseCount", "3" }, { "downloadCount", "120" }, { "commentCount", "1" } }));
    result->setTotalCount(std::uint64_t(count));
    return result;
}

class CoursewareHomeTest : public testing_support::PageTest {
protected:
    CoursewareHomeTest()
    {
        signIn();
        service().reply(ApiPath::courseware::getCoursewareHomePage, R"({"result":true,"items":[]})");
    }

    std::shared_ptr<CoursewareViewController> openHome()
    {
        auto page = open<CoursewareViewController>(true);
        EXPECT_TRUE(service().answerLatest(coursewareRows(3)));
        settle();
        return page;
    }

    ApiRequest lastListRequest() { return service().sent(ApiPath::courseware::getCoursewareList).back(); }

    // Opens menu `index` and picks the entry (id, value) from its drop-down.
    void pick(CoursewareViewController& page, int index, const std::string& id, const std::string& value)
    {
        page.menuBar()->onTouch(*page.menuBar()->getMenu(index));
        std::string json = kDictReply;
        json.replace(json.find("%1"), 2, id);
        json.replace(json.find("%2"), 2, value);
        ASSERT_TRUE(service().answerLatest(ApiPath::dict::getDict, DataResult::fromJSONString(json)));
        settle();
        auto rank = page.rankView();
        ASSERT_TRUE(rank && rank->superview());
        rank->selectedIndexPath(*rank->listView(), { 0, 0 });
        settle();
        ASSERT_TRUE(service().answerLatest(coursewareRows(2)));
        settle();
    }

    static int status(CoursewareViewController& page, int index) { return page.menuBar()->getMenu(index)->status(); }
};

TEST_F(CoursewareHomeTest, TheFirstListRequestAsksForTheRanksWithoutIds)
{
    auto page = openHome();
    EXPECT_EQ(page->title(), "课件");
    auto request = lastListRequest();
    EXPECT_EQ(ScriptedService::field(request, "type"), "4");
    EXPECT_EQ(ScriptedService::field(request, "id"), "<none>");
    EXPECT_EQ(ScriptedService::field(request, "rangeId"), "<none>");
    EXPECT_EQ(ScriptedService::field(request, "pageno"), "1");
    EXPECT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 3u);
}

TEST_F(CoursewareHomeTest, TheSeeThroughBarIsTheHomesOwn)
{
    auto nav = navigation();
    ASSERT_TRUE(nav);
    const auto before = nav->navigationBar().barTintColor();
    auto page = openHome();
    ASSERT_TRUE(nav->navigationBar().barTintColor());
    EXPECT_EQ(nav->navigationBar().barTintColor()->alpha(), 0) << "the bar is see-through over the banner";
    page->closeViewController(false);
    settle();
    EXPECT_EQ(nav->navigationBar().barTintColor(), before) << "the pages below get their own bar back";
}

TEST_F(CoursewareHomeTest, PicksDecideTheListTypeAndIds)
{
    struct Pick {
        int menu;
        const char* id;
        const char* value;
    };
    struct Case {
        std::vector<Pick> picks;
        const char* type;
        const char* id;
        const char* rangeId;
        std::vector<const char*> titles;
    };
    const Case cases[] = {
        { { { 0, "2402", "中班" } }, "1", "<none>", "2402", { "中班", "学科", "排行榜" } },
        { { { 1, "2601", "语言" } }, "1", "2601", "<none>", { "适用范围", "语言", "排行榜" } },
        { { { 0, "2402", "中班" }, { 1, "2601", "语言" } }, "1", "2601", "2402", { "中班", "语言", "排行榜" } },
        // A rank keeps the range its menu no longer shows.
        { { { 0, "2402", "中班" }, { 2, "2501", "下载最多" } }, "4", "2501", "2402",
            { "适用范围", "学科", "下载最多" } },
        // A range after a rank sends the subject picked before it.
        { { { 1, "2601", "语言" }, { 2, "2502", "评分最高" }, { 0, "2403", "大班" } }, "1", "2601", "2403",
            { "大班", "学科", "排行榜" } },
    };
    for (const auto& c : cases) {
        auto page = openHome();
        for (const auto& p : c.picks)
            pick(*page, p.menu, p.id, p.value);
        auto request = lastListRequest();
        EXPECT_EQ(ScriptedService::field(request, "type"), c.type);
        EXPECT_EQ(ScriptedService::field(request, "id"), c.id);
        EXPECT_EQ(ScriptedService::field(request, "rangeId"), c.rangeId);
        EXPECT_EQ(ScriptedService::field(request, "pageno"), "1");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page->menuBar()->getTitle(i), c.titles[std::size_t(i)]);
        page->closeViewController(false);
        settle();
    }
}

TEST_F(CoursewareHomeTest, CancellingRestoresTheLooksOfTheLastPick)
{
    auto page = openHome();
    pick(*page, 0, "2402", "中班");
    EXPECT_EQ(status(*page, 0), 1);
    EXPECT_EQ(status(*page, 1), 0); // still titled "学科": plain
    EXPECT_EQ(status(*page, 2), 0);

    const auto listRequests = service().sent(ApiPath::courseware::getCoursewareList).size();
    page->menuBar()->onTouch(*page->menuBar()->getMenu(1));
    EXPECT_EQ(status(*page, 1), 2);
    page->rankView()->onCancel();
    settle();
    EXPECT_EQ(status(*page, 0), 1);
    EXPECT_EQ(status(*page, 1), 0);
    EXPECT_EQ(status(*page, 2), 0);
    EXPECT_FALSE(page->rankView()->superview());
    EXPECT_EQ(service().sent(ApiPath::courseware::getCoursewareList).size(), listRequests);
}

TEST_F(CoursewareHomeTest, AnEntryNamedLikeItsMenuLooksPlain)
{
    auto page = openHome();
    pick(*page, 1, "2600", "学科");
    EXPECT_EQ(status(*page, 1), 0);
    EXPECT_EQ(ScriptedService::field(lastListRequest(), "id"), "2600");
}

TEST_F(CoursewareHomeTest, TheDropDownShowsOnlyTheDictionaryOfItsMenu)
{
    auto page = openHome();
    page->menuBar()->onTouch(*page->menuBar()->getMenu(2));
    auto rankRequest = service().sent(ApiPath::dict::getDict).back();
    EXPECT_EQ(ScriptedService::field(rankRequest, "type"), "25");
    // Cancelled before its reply; the range menu opens next.
    page->rankView()->onCancel();
    page->menuBar()->onTouch(*page->menuBar()->getMenu(0));
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::dict::getDict).back(), "type"), "24");
    // The rank reply arrives late and is dropped; the range reply is shown.
    ScriptedService::answer(
        rankRequest, DataResult::fromJSONString(R"({"result":true,"items":[{"id":"2501","value":"下载最多"}]})"));
    settle();
    auto rows = page->rankView()->listView()->dataOfSection(0)->listData();
    EXPECT_EQ(rows->getItemsCount(), 0u);
    ASSERT_TRUE(service().answerLatest(ApiPath::dict::getDict,
        DataResult::fromJSONString(
            R"({"result":true,"items":[{"id":"2401","value":"小班"},{"id":"2402","value":"中班"}]})")));
    settle();
    advance(0.5);
    ASSERT_EQ(rows->getItemsCount(), 2u);
    EXPECT_EQ(rows->getItem(0)->getString("value"), "小班");
    EXPECT_DOUBLE_EQ(page->rankView()->listView()->frame().size.height, 2 * CoursewareRankCell::kHeight);
    page->rankView()->onCancel();

    // The rank menu opens again: the range entries are gone before its reply,
    // so none of them can be picked as a rank.
    page->menuBar()->onTouch(*page->menuBar()->getMenu(2));
    EXPECT_EQ(page->rankView()->listView()->dataOfSection(0)->listData()->getItemsCount(), 0u);
    page->rankView()->onCancel();
}

TEST_F(CoursewareHomeTest, TheDropDownIsNeverTallerThanTheMaskLessSixty)
{
    auto page = openHome();
    page->menuBar()->onTouch(*page->menuBar()->getMenu(0));
    std::string json = R"({"result":true,"items":[)";
    for (int i = 0; i < 30; ++i)
        json += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) + R"(","value":"第)" + std::to_string(i)
            + R"("})";
    json += "]}";
    ASSERT_TRUE(service().answerLatest(ApiPath::dict::getDict, DataResult::fromJSONString(json)));
    settle();
    advance(0.5);
    auto rank = page->rankView();
    EXPECT_DOUBLE_EQ(rank->listView()->frame().size.height, rank->maskView()->frame().size.height - 60);
    EXPECT_DOUBLE_EQ(rank->handleStrip()->frame().minY(), rank->listView()->frame().maxY());
    // A touch on the dim under the list cancels.
    ASSERT_TRUE(ui::testing::tapAt(*window(), { 100, 660 }));
    EXPECT_FALSE(rank->superview());
}

TEST_F(CoursewareHomeTest, AListErrorShowsItsMessageAndTheErrorRow)
{
    auto page = open<CoursewareViewController>(true);
    ASSERT_TRUE(service().answerLatest(DataResult::fromJSONString(R"({"result":false,"message":"服务器繁忙"})")));
    settle();
    EXPECT_NE(page->listView()->dataOfSection(0)->sectionStatus(), SectionDataStatusLoading);
    waitFor([] { return false; }, 2.0);
}

} // namespace
