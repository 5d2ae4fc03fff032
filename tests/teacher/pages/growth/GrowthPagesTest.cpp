// The growth timeline and its publishing form: the tabs from dictionary 21
// and the type each sends, the sides and year headings of the records, the
// centre line, deletion of one's own records, the type chooser, the chosen
// children and publishing; and their pictures.
#include "shared/pages/growth/GrowthCellBase.h"
#include "shared/pages/growth/GrowthLeftCell.h"
#include "shared/pages/growth/GrowthRecordTypes.h"
#include "shared/pages/growth/GrowthRightCell.h"
#include "shared/pages/growth/LogPublishViewController.h"
#include "shared/pages/growth/LogViewController.h"
#include "shared/pages/growth/PublishButtonView.h"
#include "teacher/pages/log/GrowthRecordTabViewController.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiPaths.h"
#include "shared/datamodel/FormData.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "shared/view/TabSliderView.h"
#include "standin/StandinServer.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <cmath>

namespace {

namespace uit = ui::testing;
using testing_support::ScriptedService;
using testing_support::shownTip;
using namespace testing_support::demo;

// Six entries with ids 11 to 16, for the tests that script the service. The same entry is known by
// two numbers: a tab sends its position, while the publishing form sends the entry's id, so 学习
// goes out as "2" from its tab and as "12" from the form.
constexpr const char* kGrowthTypes = R"({"result":true,"items":[{"id":"11","value":"运动"},{"id":"12","value":"学习"},
    {"id":"13","value":"生活"},{"id":"14","value":"游戏"},{"id":"15","value":"其他"},{"id":"16","value":"艺术"}]})";

// Joins one record's JSON from plain strings, so the arguments must need no escaping. The default
// user is the one the tests expect to own the record once Teacher Wang is signed in; another id,
// such as "10003", makes it somebody else's. The picture list is empty, which makes each record
// text only.
std::string growthRecord(const std::string& id, const std::string& date, const std::string& userId = "10002")
{
    return R"({"id":")" + id + R"(","recordDateStr":")" + date + R"(","messageContent":"记录)" + id
        + R"(","pic":[],"nickName":"王老师","userId":")" + userId + R"("})";
}

// Counts the rows in the list's data, not the cells on screen. A list that has no section yet
// counts as 0, so a wait can poll this before the first answer is in.
std::size_t growthRows(ListView& list)
{
    auto section = list.dataOfSection(0);
    return section ? section->listData()->getItemsCount() : 0;
}

class GrowthPagesTest : public testing_support::PageTest {
protected:
    std::shared_ptr<LogViewController> openTimeline(const std::string& studentId)
    {
        return openWith([&] { return LogViewController::openLogViewController(shownPage(), studentId); });
    }
    // Answers the latest list request, so it has to follow the action that sends one: opening the
    // page, a first visit to a tab or a refresh. The total is sent as given and is not worked out
    // from the items. A failed ASSERT in here leaves only this helper, not the calling test.
    void answerList(const std::string& items, int total)
    {
        ASSERT_TRUE(service().answerLatest(ApiPath::growth::getGrowthList,
            DataResult::fromJSONString(
                R"({"result":true,"totalcount":)" + std::to_string(total) + R"(,"items":[)" + items + "]}")));
        settle();
    }
};

TEST_F(GrowthPagesTest, TabsFollowTheDictionaryAndEachSendsItsPosition)
{
    signIn(kTeacherWangPhone);
    // Scripted before the page opens, because the tabs are built from this reply and are checked
    // as soon as openTimeline() returns.
    service().reply(ApiPath::dict::getDict, kGrowthTypes);
    auto page = openTimeline("5001");
    EXPECT_EQ(page->title(), "成长记录");
    ASSERT_TRUE(page->tabSliderView());
    EXPECT_EQ(page->mArray(), (std::vector<std::string> { "全部", "运动", "学习", "生活", "游戏", "其他", "艺术" }))
        << "every entry gets a tab";
    auto sent = service().sent(ApiPath::growth::getGrowthList);
    // Seven tabs but one request: a tab asks for its list when it is first shown, and only the
    // first tab has been.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "");
    EXPECT_EQ(ScriptedService::field(sent[0], "studentId"), "5001");
    // Position 2 is 学习 and position 6, the last, is 艺术. Their dictionary ids are 12 and 16, so
    // sending the id by mistake would fail here.
    for (int tab : { 2, 6 }) {
        page->tabSliderView(*page->tabSliderView(), tab);
        EXPECT_EQ(
            ScriptedService::field(service().sent(ApiPath::growth::getGrowthList).back(), "type"), tab == 2 ? "2" : "6")
            << tab;
        ASSERT_TRUE(page->listViewAt(std::size_t(tab)));
        EXPECT_FALSE(page->listViewAt(std::size_t(tab))->isHidden());
        EXPECT_TRUE(page->listViewAt(0)->isHidden());
    }
    // Taken after tabs 0, 2 and 6 have been shown, so going back to tab 2 must leave the number as
    // it is.
    const auto requests = service().sent(ApiPath::growth::getGrowthList).size();
    page->tabSliderView(*page->tabSliderView(), 2);
    EXPECT_EQ(service().sent(ApiPath::growth::getGrowthList).size(), requests) << "a visited tab keeps its list";
    EXPECT_EQ(GrowthRecordTypes::typeForTab(0), "") << "the first tab lists every type";
}

TEST_F(GrowthPagesTest, RecordsAlternateSidesAndHeadEachYearAndARefreshContinues)
{
    signIn(kTeacherWangPhone);
    service().reply(ApiPath::dict::getDict, kGrowthTypes);
    auto page = openTimeline("5001");
    auto list = page->listViewAt(0);
    ASSERT_TRUE(list);
    // Hidden while there are no records; it appears with the first answer below.
    EXPECT_TRUE(page->centerLine()->isHidden());
    // Records 1 and 2 share a year, 3 starts another year and belongs to another user, and 4 has a
    // date that cannot be read. Together they cover the year heading, the delete button and the
    // missing date.
    answerList(growthRecord("1", "2026-12-14") + "," + growthRecord("2", "2026-11-02") + ","
            + growthRecord("3", "2025-12-20", "10003") + "," + growthRecord("4", "not a date"),
        4);
    ASSERT_EQ(growthRows(*list), 4u);
    auto row = [&](int i) { return list->dataOfIndexPath({ 0, i }); };
    // The side depends on a record's place in the order and not on its date: right, left, right,
    // left.
    EXPECT_FALSE(row(0)->getBool("atLeft")) << "the first record is on the right";
    EXPECT_TRUE(row(1)->getBool("atLeft"));
    EXPECT_TRUE(row(0)->getBool("showTitleYear"));
    EXPECT_FALSE(row(1)->getBool("showTitleYear")) << "the same year heads once";
    EXPECT_TRUE(row(2)->getBool("showTitleYear"));
    EXPECT_EQ(row(0)->getString("Nian"), "2026年");
    EXPECT_EQ(row(1)->getString("YueRi"), "11月2日");
    // The key is absent rather than empty, yet the record keeps its row and takes its turn in the
    // order of sides.
    EXPECT_FALSE(row(3)->hasKey("Nian")) << "an unreadable date gets no date";
    // The page adds this itself: the answered records carry no studentId, and 5001 is the child
    // the timeline was opened for.
    EXPECT_EQ(row(3)->getString("studentId"), "5001");
    EXPECT_FALSE(page->centerLine()->isHidden());

    // The cells are fetched after a layout, once the rows have been placed. The casts then show
    // that atLeft picks the cell class: false in row 0 gives a right cell, true in row 1 a left
    // one.
    list->layoutIfNeeded();
    auto right = std::dynamic_pointer_cast<GrowthRightCell>(list->cellForRowAtIndexPath({ 0, 0 }));
    auto left = std::dynamic_pointer_cast<GrowthLeftCell>(list->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(right && left);
    EXPECT_FALSE(right->deleteBtn()->isHidden()) << "one's own record";
    // Record 3, with user 10003. The base class is enough, since the delete button is reached
    // through it on either side.
    auto others = std::dynamic_pointer_cast<GrowthCellBase>(list->cellForRowAtIndexPath({ 0, 2 }));
    ASSERT_TRUE(others);
    EXPECT_TRUE(others->deleteBtn()->isHidden());
    EXPECT_FALSE(right->textBackground()->isHidden()) << "a text without pictures lies on its box";

    // A publish elsewhere refreshes every list; the side and the year go on
    // from the last record the page processed (2025; four records, so the right side next).
    os::Environment::current().notificationCenter().post(LogViewController::kPublishNotify);
    // The refresh replaces the rows, so 2 remain and not 6. Record 5 is from 2025, like record 3,
    // the last one with a readable date, and gets no heading; record 1 goes back to 2026 and gets
    // one. As fifth and sixth in the running order they fall right and left.
    answerList(growthRecord("5", "2025-12-15") + "," + growthRecord("1", "2026-12-14"), 2);
    ASSERT_EQ(growthRows(*list), 2u);
    EXPECT_FALSE(list->dataOfIndexPath({ 0, 0 })->getBool("showTitleYear")) << "the year of the last record processed";
    EXPECT_FALSE(list->dataOfIndexPath({ 0, 0 })->getBool("atLeft"));
    EXPECT_TRUE(list->dataOfIndexPath({ 0, 1 })->getBool("showTitleYear"));
    EXPECT_TRUE(list->dataOfIndexPath({ 0, 1 })->getBool("atLeft"));

    // An empty list hides the centre line while its tab shows.
    page->tabSliderView(*page->tabSliderView(), 1);
    // The latest request is now the one from tab 1, so tab 0 keeps its two rows.
    answerList("", 0);
    EXPECT_TRUE(page->centerLine()->isHidden());
    // No answer is given after this switch: the line has to return because of the rows tab 0 still
    // holds.
    page->tabSliderView(*page->tabSliderView(), 0);
    EXPECT_FALSE(page->centerLine()->isHidden());
}

TEST_F(GrowthPagesTest, AFailedDictionaryLeavesOnlyTheBackground)
{
    signIn(kTeacherWangPhone);
    service().reply(ApiPath::dict::getDict, R"({"result":false,"hasError":true,"message":"网络繁忙"})");
    auto page = openTimeline("5001");
    EXPECT_FALSE(page->tabSliderView());
    // Without a dictionary there are no tabs, so not even the list of the first tab exists and
    // nothing is requested for it.
    EXPECT_FALSE(page->listViewAt(0));
    EXPECT_TRUE(service().sent(ApiPath::growth::getGrowthList).empty());
}

TEST_F(GrowthPagesTest, TheFormSendsTheChosenTypeAndTheOpenersChild)
{
    signIn(kTeacherWangPhone);
    auto form = openWith([] { return LogPublishViewController::openLogPublishViewController(shownPage(), "5001"); });
    EXPECT_EQ(form->title(), "发布成长记录");
    EXPECT_EQ(form->rightBtn()->text(), "其他");
    EXPECT_EQ(form->studentIds(), "5001") << "the opener's child is chosen";
    // The type arrow fills its 9 x 9 box, 10 from the footer's right edge.
    const double width = form->view()->bounds().width();
    EXPECT_EQ(form->triangle()->frame(), ui::Rect(width - 19, 17.5, 9, 9));
    EXPECT_EQ(form->triangle()->contentMode(), ui::ContentMode::ScaleToFill);

    // Checks that the bar offers a button, then calls the handler directly instead of tapping. The
    // ASSERT ends only this lambda if the button is missing.
    auto publish = [&] {
        ASSERT_TRUE(form->navigationItem().rightBarButtonItem());
        form->onPublished();
    };
    publish();
    // Neither text nor picture has been set, so the form stops with a tip before it reaches the
    // service.
    EXPECT_EQ(shownTip(), "文字和图片至少应填一项");
    EXPECT_TRUE(service().sent(ApiPath::growth::sendGrowthRecord).empty());

    // The chooser: a type, then a cancel that keeps it.
    service().reply(ApiPath::dict::getDict, kGrowthTypes);
    form->onTap();
    settle();
    ASSERT_TRUE(form->typeSheet());
    // The dictionary has six entries, and the timeline gives each a tab, but the sheet offers only
    // five of them beside the cancel button.
    EXPECT_EQ(form->typeSheet()->numberOfButtons(), 6) << "five types and the cancel button";
    // Buttons count from 0, so 1 is the second entry, 学习 with id 12.
    ASSERT_TRUE(uit::tap(*form->typeSheet()->buttonAtIndex(1)));
    settle();
    EXPECT_EQ(form->rightBtn()->text(), "学习");
    EXPECT_EQ(form->type(), "12");
    EXPECT_FALSE(form->rightSelect());
    form->onTap();
    settle();
    ASSERT_TRUE(form->typeSheet());
    // An index of -1 matches no entry and acts as the cancel; type and label must both stay as
    // chosen.
    form->chooseType(-1);
    EXPECT_EQ(form->type(), "12");
    EXPECT_EQ(form->rightBtn()->text(), "学习");

    // Set straight in the form's data rather than typed; the request carries the text under the
    // same key.
    form->formData()->setString(std::string("今天学会了系鞋带"), "messageContent");
    service().reply(ApiPath::growth::sendGrowthRecord, R"({"result":false,"hasError":true,"message":"网络繁忙"})");
    publish();
    settle();
    EXPECT_EQ(shownTip(), "网络繁忙");
    // A failed publish leaves the form open with its content, and the second publish below sends
    // from that same form.
    EXPECT_EQ(front<LogPublishViewController>(), form);
    auto sent = service().sent(ApiPath::growth::sendGrowthRecord);
    // One request in all: the attempt with an empty form sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "type"), "12");
    EXPECT_EQ(ScriptedService::field(sent[0], "studentIds"), "5001");
    EXPECT_EQ(ScriptedService::field(sent[0], "messageContent"), "今天学会了系鞋带");

    // Observed only from here on, so the count belongs to the successful publish alone.
    int published = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        LogViewController::kPublishNotify, nullptr, [&](const os::Notification&) { ++published; });
    // The failing reply is withdrawn first, so that the second attempt meets the success scripted
    // next.
    service().unscript(ApiPath::growth::sendGrowthRecord);
    service().reply(ApiPath::growth::sendGrowthRecord, R"({"result":true,"message":"发布成功"})");
    publish();
    settle();
    // The form leaves with an animation, which has to run out before the front page is compared.
    advance(kAnimationSeconds);
    EXPECT_EQ(published, 1);
    EXPECT_NE(front<LogPublishViewController>(), form);
}

// Through the stand-in: a record published from the timeline shows at its
// top; the teacher deletes it again.
TEST_F(GrowthPagesTest, PublishAndDeleteThroughTheService)
{
    useStandin();
    signIn(kTeacherWangPhone);
    auto page = openTimeline("5001");
    ASSERT_TRUE(waitFor([&] { return page->listViewAt(0) && growthRows(*page->listViewAt(0)) == 6; }, 5));
    EXPECT_EQ(page->mArray().size(), 6u);

    page->onPublished();
    settle();
    advance(kAnimationSeconds);
    auto form = front<LogPublishViewController>();
    ASSERT_NE(form, nullptr);
    form->formData()->setString(std::string("第一次独立完成拼图"), "messageContent");
    form->onPublished();
    // The form closes by itself after a successful publish; if it does not, the tip on screen is
    // printed as the likely reason.
    ASSERT_TRUE(waitFor([&] { return front<LogViewController>() == page; }, 5)) << shownTip();
    auto list = page->listViewAt(0);
    // Nothing here asks for a reload: the seventh row comes from the timeline refreshing itself
    // after the publish.
    ASSERT_TRUE(waitFor([&] { return growthRows(*list) == 7; }, 5));
    auto top = list->dataOfIndexPath({ 0, 0 });
    EXPECT_EQ(top->getString("messageContent"), "第一次独立完成拼图");
    // No type was chosen, so this is what the form sends by default.
    EXPECT_EQ(top->getString("type"), "5");

    list->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<GrowthCellBase>(list->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // This only asks for confirmation; the record goes once OK is tapped.
    cell->onDeleted();
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    // The confirmation has a window of its own, so its button is looked for there and not in the
    // page's window.
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*confirm->alertWindow(), LibStrings::get_common_text_ok())));
    ASSERT_TRUE(waitFor([&] { return growthRows(*list) == 6; }, 5));
    auto kept = standin().recordsForTesting("growth");
    EXPECT_TRUE(std::none_of(kept.begin(), kept.end(),
        [](const DataItemPtr& r) { return r->getString("messageContent") == "第一次独立完成拼图"; }));
    advance(2);
}

// The page's background runs behind every entry: no edge of it crosses the
// list, where an entry's text would sit half on it and half off.
TEST_F(GrowthPagesTest, TheBackgroundCoversThePageWithoutAnEdge)
{
    auto page = openTimeline("5001");
    window()->layoutIfNeeded();
    auto shot = uit::snapshot(*window());
    ASSERT_TRUE(shot);
    // The page's area in window coordinates, which keeps whatever lies above the page out of the
    // samples.
    const ui::Rect area = page->view()->convertRectTo(page->view()->bounds(), window().get());
    double worst = 0;
    // Walks down one column of pixels, 2 from the left, comparing each with the one above it. A
    // gradient passes however far it runs: ten steps of 0.01 add up to 0.1, but the worst step is
    // still 0.01. A sudden edge shows as one large step.
    ui::Color above = shot->colorAt(2, int(area.minY()) + 50);
    for (int y = int(area.minY()) + 51; y < int(area.maxY()) - 1; ++y) {
        ui::Color c = shot->colorAt(2, y);
        worst = std::max(
            { worst, std::abs(c.r() - above.r()), std::abs(c.g() - above.g()), std::abs(c.b() - above.b()) });
        above = c;
    }
    EXPECT_LT(worst, 0.05) << "the background changes abruptly down the page's left edge";
}

TEST_F(GrowthPagesTest, Pictures)
{
    uit::useQtText();
    useStandin();
    signIn(kTeacherWangPhone);
    auto page = openTimeline("5001");
    ASSERT_TRUE(waitFor([&] { return page->listViewAt(0) && growthRows(*page->listViewAt(0)) > 0; }, 5));
    // The condition is never true, so this simply runs for its full second, giving late arrivals
    // time before the picture is taken. The result is ignored on purpose.
    waitFor([] { return false; }, 1);
    window()->layoutIfNeeded();
    // Only checks that a picture was written; its content is not compared with anything.
    EXPECT_FALSE(uit::renderPng(*window(), "growth/growth_timeline").empty());
    auto form = openWith([] { return LogPublishViewController::openLogPublishViewController(shownPage(), "5001"); });
    form->formData()->setString(std::string("小雨今天在美术课上画了一幅《冬天的雪人》。"), "messageContent");
    settle();
    window()->layoutIfNeeded();
    EXPECT_FALSE(uit::renderPng(*window(), "growth/growth_publish").empty());
}

} // namespace
