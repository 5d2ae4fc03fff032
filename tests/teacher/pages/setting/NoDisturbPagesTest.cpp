// The do-not-disturb periods: the list and its switches and deletions, the
// add and edit pages, and the free-time windows that follow every change.
#include "teacher/pages/setting/ChooseTimeViewController.h"
#include "teacher/pages/setting/MessageNoDisturbViewController.h"
#include "teacher/pages/setting/NoDisturbCell.h"
#include "teacher/pages/setting/NoDisturbDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/DateFormatter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "shared/api/ApiPaths.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormSwitchCell.h"
#include "shared/form/cell/FormTitleTimeInputCell.h"
#include "shared/form/view/FormView.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"

#include "support/FormTesting.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;
using namespace testing_support::demo;

constexpr const char* kTwoPeriods = R"({"result":true,"totalcount":0,"items":[
    {"id":"801","startTime":"12:00","endTime":"13:30","effect":"1"},
    {"id":"802","startTime":"22:00","endTime":"7:00","effect":""},
    {"id":"803","startTime":"18:00","endTime":"19:00","effect":"0"}]})";
constexpr const char* kFailure = R"({"result":false,"hasError":true,"message":"网络繁忙"})";

// The windows of `Setting` as "start-end" in minutes of the day.
std::vector<std::string> windows()
{
    std::vector<std::string> out;
    auto list = Setting::sharedSetting()->freeTimes();
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        auto window = list->getItem(i);
        out.push_back(window->getString("startTime") + "-" + window->getString("endTime"));
    }
    return out;
}

class NoDisturbPagesTest : public testing_support::PageTest {
protected:
    NoDisturbPagesTest() { signIn(kTeacherWangPhone); }
    std::size_t rowsOf(ListView& list)
    {
        auto section = list.dataOfSection(0);
        return section ? section->listData()->getItemsCount() : 0;
    }
    template <class T> std::shared_ptr<T> cellOf(ListView& list, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<T>(list.cellForRowAtIndexPath({ 0, row }));
    }
    std::shared_ptr<MessageNoDisturbViewController> openList()
    {
        auto page = open<MessageNoDisturbViewController>(true);
        EXPECT_TRUE(waitFor([&] { return rowsOf(*page->listView()) == 3; }, 5));
        return page;
    }
};

TEST_F(NoDisturbPagesTest, TheLoadedListBecomesTheFreeTimeWindowsAndAsksForNoFurtherPage)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto page = openList();
    EXPECT_EQ(page->title(), "消息免打扰");
    auto section = page->listView()->dataOfSection(0);
    EXPECT_EQ(section->listData()->totalCount(), 3u) << "a total of 0 counts the rows held";
    EXPECT_FALSE(section->hasNextPage());
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::util::getNoDisturbTime).front(), "pageno"), "<none>");
    // Periods switched on only; the one over midnight gives two windows. An empty effect counts as off
    // for the windows but shows its switch on.
    EXPECT_EQ(windows(), (std::vector<std::string> { "720-810" }));

    struct Expected {
        int row;
        const char* time;
        bool on;
    };
    for (const Expected& e : { Expected { 0, "12:00-13:30", true }, Expected { 1, "22:00-7:00", true },
             Expected { 2, "18:00-19:00", false } }) {
        auto cell = cellOf<NoDisturbCell>(*page->listView(), e.row);
        ASSERT_TRUE(cell) << e.row;
        EXPECT_EQ(cell->noDisturbTitle()->text(), "免扰时间");
        EXPECT_EQ(cell->timeLabel()->text(), e.time);
        EXPECT_EQ(cell->effectSwitch()->isOn(), e.on) << e.row;
    }

    // An empty list leaves no windows.
    service().unscript(ApiPath::util::getNoDisturbTime);
    service().reply(ApiPath::util::getNoDisturbTime, R"({"result":true,"items":[]})");
    section->refreshData();
    ASSERT_TRUE(waitFor([&] { return rowsOf(*page->listView()) == 0; }, 5));
    EXPECT_TRUE(windows().empty());
}

TEST_F(NoDisturbPagesTest, SwitchingAPeriodTellsTheServerAndAFailureTurnsItBack)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto page = openList();
    auto cell = cellOf<NoDisturbCell>(*page->listView(), 0);
    ASSERT_TRUE(cell);
    const auto listsBefore = service().sent(ApiPath::util::getNoDisturbTime).size();

    service().reply(ApiPath::util::setNoDisturbTime, R"({"result":true,"message":"设置成功"})");
    ASSERT_TRUE(ui::testing::tap(*cell->effectSwitch()));
    settle();
    auto sent = service().sent(ApiPath::util::setNoDisturbTime);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "801");
    EXPECT_EQ(ScriptedService::field(sent[0], "effect"), "0");
    EXPECT_EQ(ScriptedService::field(sent[0], "startTime"), "12:00");
    EXPECT_EQ(ScriptedService::field(sent[0], "endTime"), "13:30");
    EXPECT_EQ(shownTip(), "设置成功");
    EXPECT_EQ(cell->detail()->getString("effect"), "0");
    EXPECT_GT(service().sent(ApiPath::util::getNoDisturbTime).size(), listsBefore) << "the windows reload";

    advance(2);
    service().unscript(ApiPath::util::setNoDisturbTime);
    service().reply(ApiPath::util::setNoDisturbTime, kFailure);
    ASSERT_TRUE(ui::testing::tap(*cell->effectSwitch()));
    settle();
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::util::setNoDisturbTime).back(), "effect"), "1");
    EXPECT_EQ(shownTip(), "网络繁忙");
    EXPECT_FALSE(cell->effectSwitch()->isOn()) << "the server kept the period off";
    EXPECT_EQ(cell->detail()->getString("effect"), "0");
    advance(2);
}

TEST_F(NoDisturbPagesTest, ASwitchActsOnThePeriodItWasGivenThoughNothingElseHoldsIt)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto page = openList();
    auto cell = cellOf<NoDisturbCell>(*page->listView(), 0);
    ASSERT_TRUE(cell);
    auto other = page->listView()->dataOfSection(0)->listData()->getItem(2);

    struct Case {
        const char* name;
        const char* effect;
        const char* reply;
        bool movesOn; // the cell shows another period before the reply
        const char* kept; // the period's effect after the reply, while the cell shows it
    };
    const Case cases[] = {
        { "on to off", "1", R"({"result":true,"message":"设置成功"})", false, "0" },
        { "off to on, refused", "0", kFailure, false, "0" },
        { "on to off, refused after the cell moved on", "1", kFailure, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<DataItem> shown;
        {
            auto period = DataItem::fromDictionary(
                { { "id", "809" }, { "startTime", "6:00" }, { "endTime", "7:30" }, { "effect", c.effect } });
            shown = period;
            cell->setDetail(period);
            cell->bindCellData();
        }
        EXPECT_EQ(cell->timeLabel()->text(), "6:00-7:30");
        const bool wasOn = std::string(c.effect) != "0";
        ASSERT_EQ(cell->effectSwitch()->isOn(), wasOn);
        ASSERT_TRUE(ui::testing::tap(*cell->effectSwitch()));
        {
            auto sent = service().sent(ApiPath::util::setNoDisturbTime);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(ScriptedService::field(sent.back(), "id"), "809");
            EXPECT_EQ(ScriptedService::field(sent.back(), "startTime"), "6:00");
            EXPECT_EQ(ScriptedService::field(sent.back(), "endTime"), "7:30");
            EXPECT_EQ(ScriptedService::field(sent.back(), "effect"), wasOn ? "0" : "1");
        }
        if (c.movesOn) {
            cell->setDetail(other);
            cell->bindCellData();
        }
        {
            auto period = shown.lock();
            ASSERT_TRUE(period) << "the switch's request holds the period it turned";
            EXPECT_EQ(period->getString("effect"), wasOn ? "0" : "1");
        }
        ASSERT_TRUE(service().answerLatest(ApiPath::util::setNoDisturbTime, DataResult::fromJSONString(c.reply)));
        settle();
        if (c.movesOn) {
            service().clear(); // the double keeps the requests it saw, callbacks and all
            EXPECT_TRUE(shown.expired()) << "let go once the reply is handled";
            EXPECT_EQ(other->getString("effect"), "0") << "the period shown now is left alone";
            EXPECT_FALSE(cell->effectSwitch()->isOn());
        } else {
            auto period = shown.lock();
            ASSERT_TRUE(period) << "the cell holds the period it shows";
            EXPECT_EQ(period->getString("effect"), c.kept);
            EXPECT_EQ(cell->effectSwitch()->isOn(), std::string(c.kept) != "0");
        }
        advance(2);
    }
}

TEST_F(NoDisturbPagesTest, ASwipedPeriodIsDeletedAndARefusedDeleteComesBack)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto page = openList();
    service().reply(ApiPath::util::delNoDisturbTime, R"({"result":true,"message":"删除成功"})");
    page->listView()->commitEditingStyle(*page->listView(), ui::TableViewCellEditingStyle::Delete, { 0, 1 });
    EXPECT_EQ(rowsOf(*page->listView()), 2u) << "the row goes at once";
    EXPECT_EQ(page->relateId(), "802");
    settle();
    ASSERT_EQ(service().sent(ApiPath::util::delNoDisturbTime).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(ApiPath::util::delNoDisturbTime)[0], "id"), "802");
    EXPECT_EQ(shownTip(), "删除成功");

    service().unscript(ApiPath::util::delNoDisturbTime);
    service().reply(ApiPath::util::delNoDisturbTime, kFailure);
    page->listView()->commitEditingStyle(*page->listView(), ui::TableViewCellEditingStyle::Delete, { 0, 0 });
    EXPECT_EQ(rowsOf(*page->listView()), 1u);
    settle();
    EXPECT_EQ(shownTip(), "网络繁忙");
    EXPECT_TRUE(waitFor([&] { return rowsOf(*page->listView()) == 3; }, 5)) << "the list is read again";
    advance(2);
}

TEST_F(NoDisturbPagesTest, TheAddPageChecksStartThenEndAndSendsHoursWithoutALeadingZero)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto list = openList();
    ASSERT_TRUE(ui::testing::tapRightBar(*list));
    settle();
    advance(kAnimationSeconds);
    auto add = std::dynamic_pointer_cast<ChooseTimeViewController>(top());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title(), "消息免打扰");

    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    EXPECT_EQ(shownTip(), "请输入免打扰开始时间");
    testing_support::pickTime(*add->formView(), 0, "07:05");
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    EXPECT_EQ(shownTip(), "请输入免打扰结束时间");
    EXPECT_TRUE(service().sent(ApiPath::util::newNoDisturbTime).empty());

    testing_support::pickTime(*add->formView(), 1, "22:30");
    service().reply(ApiPath::util::newNoDisturbTime, kFailure);
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    settle();
    EXPECT_EQ(shownTip(), "网络繁忙");
    EXPECT_EQ(top(), add) << "a failed add keeps the page";

    service().unscript(ApiPath::util::newNoDisturbTime);
    service().reply(ApiPath::util::newNoDisturbTime, R"({"result":true,"message":"添加成功"})");
    const auto listsBefore = service().sent(ApiPath::util::getNoDisturbTime).size();
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    settle();
    advance(kAnimationSeconds);
    auto sent = service().sent(ApiPath::util::newNoDisturbTime);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "startTime"), "7:05");
    EXPECT_EQ(ScriptedService::field(sent[1], "endTime"), "22:30");
    EXPECT_EQ(top(), list);
    settle();
    EXPECT_GT(service().sent(ApiPath::util::getNoDisturbTime).size(), listsBefore) << "back on the list, it reloads";
    EXPECT_FALSE(list->needRefreshListViewData());
    advance(2);
}

TEST_F(NoDisturbPagesTest, TheEditPageKeepsAnUntouchedSwitchAndSendsThePeriodsId)
{
    service().reply(ApiPath::util::getNoDisturbTime, kTwoPeriods);
    auto list = openList();
    list->listView()->layoutIfNeeded();
    list->selectedIndexPath(*list->listView(), { 0, 2 });
    settle();
    advance(kAnimationSeconds);
    auto edit = std::dynamic_pointer_cast<NoDisturbDetailViewController>(top());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->noDisturbId(), "803");
    EXPECT_EQ(edit->formData()->getFormValue("startDateStr"), "18:00");
    auto effect = std::dynamic_pointer_cast<FormSwitchCell>(edit->formView()->cellForRowAtIndexPath({ 0, 2 }));
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->switched()->isOn());

    testing_support::pickTime(*edit->formView(), 1, "09:00");
    service().reply(ApiPath::util::setNoDisturbTime, R"({"result":true,"message":"设置成功"})");
    const auto listsBefore = service().sent(ApiPath::util::getNoDisturbTime).size();
    ASSERT_TRUE(ui::testing::tapRightBar(*edit));
    settle();
    advance(kAnimationSeconds);
    auto sent = service().sent(ApiPath::util::setNoDisturbTime);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::fields(sent[0]),
        (std::vector<ScriptedService::Field> { { "userId", UserInfo::userId() }, { "userToken", UserInfo::userToken() },
            { "startTime", "18:00" }, { "endTime", "9:00" }, { "id", "803" }, { "effect", "0" } }));
    EXPECT_EQ(top(), list);
    EXPECT_EQ(shownTip(), "设置成功");
    EXPECT_GT(service().sent(ApiPath::util::getNoDisturbTime).size(), listsBefore) << "back on the list, it reloads";
    advance(2);
}

// Through the stand-in: an added period and a switched-off one change the windows.
TEST_F(NoDisturbPagesTest, ChangesReachTheStandinAndTheWindows)
{
    useStandin();
    signIn(kTeacherChenPhone);
    auto list = open<MessageNoDisturbViewController>(true);
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->loadFinished(); }, 5));
    EXPECT_EQ(rowsOf(*list->listView()), 0u);
    auto add = open<ChooseTimeViewController>();
    testing_support::pickTime(*add->formView(), 0, "12:00");
    testing_support::pickTime(*add->formView(), 1, "14:00");
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    ASSERT_TRUE(waitFor([&] { return top() == list; }, 5)) << shownTip();
    ASSERT_TRUE(waitFor([&] { return rowsOf(*list->listView()) == 1; }, 5));
    EXPECT_EQ(windows(), (std::vector<std::string> { "720-840" }));

    auto cell = cellOf<NoDisturbCell>(*list->listView(), 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->timeLabel()->text(), "12:00-14:00");
    ASSERT_TRUE(ui::testing::tap(*cell->effectSwitch()));
    ASSERT_TRUE(waitFor([] { return windows().empty(); }, 5));
    advance(2);
}

} // namespace
