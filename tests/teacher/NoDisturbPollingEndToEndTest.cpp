// End to end through the stand-in over loopback: 陈老师 sets a
// do-not-disturb period from 12:00 to 12:10 on the settings page; the open
// conversation with 王老师 fetches new messages only while the clock lies
// inside that window. 王老师's phone speaks to the service by itself, so
// nothing crosses through this phone's session or caches.

#include "support/DemoAccounts.h"
#include "support/FormTesting.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/DateFormatter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "shared/form/cell/FormTitleTimeInputCell.h"
#include "shared/form/view/FormView.h"
#include "shared/libs/VoiceLib/NSDate+Utils.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/util/Setting.h"
#include "standin/StandinServer.h"
#include "teacher/pages/setting/ChooseTimeViewController.h"
#include "teacher/pages/setting/MessageNoDisturbViewController.h"
#include "teacher/pages/setting/NoDisturbCell.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace testing_support::demo;

class NoDisturbPollingEndToEndTest : public testing_support::PageTest {
protected:
    NoDisturbPollingEndToEndTest()
    {
        useStandin();
        setLocalTime(11, 58);
        signIn(kTeacherChenPhone);
    }

    ~NoDisturbPollingEndToEndTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(2.0);
    }

    // Moves the wall clock so the local time of day reads hour:minute:second.
    void setLocalTime(int hour, int minute, int second = 0)
    {
        const auto date = NSDateUtils::dateWithYear(2026, 12, 14, hour, minute, second);
        clock().setWallStart(std::chrono::duration<double>(date.time_since_epoch()).count() - clock().now());
    }

    static std::size_t rowsOf(ListView& list)
    {
        auto section = list.dataOfSection(0);
        return section ? section->listData()->getItemsCount() : 0;
    }

    static std::vector<std::string> contents(MessageChatViewController& page)
    {
        std::vector<std::string> out;
        auto& rows = *page.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            if (auto row = rows.getItem(i); !row->getString("id").empty())
                out.push_back(row->getString("content"));
        return out;
    }

    // 王老师's own phone: signs in and sends a text to the conversation.
    void otherPhoneSends(const std::string& groupId, const std::string& text)
    {
        httplib::Client client(standin().baseUrl());
        if (wangToken_.empty()) {
            auto login = client.Post(
                "/1/user/login.do", httplib::Params { { "phone", kTeacherWangPhone }, { "password", kDemoPassword } });
            ASSERT_TRUE(login && login->status == 200);
            auto reply = DataResult::fromJSONString(login->body);
            ASSERT_TRUE(reply && !reply->hasError()) << login->body;
            wangId_ = reply->detailinfo()->getString("userId");
            wangToken_ = reply->detailinfo()->getString("userToken");
        }
        auto sent = client.Post("/1/sns/sendMsg.do",
            httplib::Params { { "userId", wangId_ }, { "userToken", wangToken_ }, { "groupId", groupId },
                { "content", text }, { "contentType", "1" } });
        ASSERT_TRUE(sent && sent->status == 200);
        auto reply = DataResult::fromJSONString(sent->body);
        ASSERT_TRUE(reply && !reply->hasError()) << sent->body;
    }

    std::string wangId_;
    std::string wangToken_;
};

TEST_F(NoDisturbPollingEndToEndTest, TheConversationPollsOnlyInsideThePeriodSetOnThePage)
{
    // The period, set on the do-not-disturb pages and kept by the stand-in.
    auto list = open<MessageNoDisturbViewController>(true);
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->loadFinished(); }, 5));
    ASSERT_EQ(rowsOf(*list->listView()), 0u);
    ASSERT_TRUE(ui::testing::tapRightBar(*list));
    settle();
    advance(kAnimationSeconds);
    auto add = std::dynamic_pointer_cast<ChooseTimeViewController>(top());
    ASSERT_TRUE(add);
    testing_support::pickTime(*add->formView(), 0, "12:00");
    testing_support::pickTime(*add->formView(), 1, "12:10");
    ASSERT_TRUE(ui::testing::tapRightBar(*add));
    ASSERT_TRUE(waitFor([&] { return top() == list && rowsOf(*list->listView()) == 1; }, 5));
    auto windows = Setting::sharedSetting()->freeTimes();
    ASSERT_TRUE(windows && windows->size() == 1);
    EXPECT_EQ(windows->getItem(0)->getString("startTime"), "720");
    EXPECT_EQ(windows->getItem(0)->getString("endTime"), "730");
    navigation()->popToRootViewController(false);
    settle();

    // 11:59: the conversation opens with its history; 王老师 writes.
    setLocalTime(11, 59);
    auto chat = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10002", "王老师"); });
    ASSERT_TRUE(waitFor([&] { return chat->isGroupChat(); }, 2.0)) << "the pair's conversation is named";
    const auto before = contents(*chat);
    otherPhoneSends(chat->chatId(), "午饭后到办公室来一下。");

    // Before 12:00 the ticks fetch nothing.
    ASSERT_FALSE(waitFor([&] { return contents(*chat).size() > before.size(); }, 55));
    EXPECT_TRUE(chat->isPolling());

    // Inside the period the next tick brings the message.
    ASSERT_TRUE(waitFor([&] { return contents(*chat).size() == before.size() + 1; }, 10));
    EXPECT_EQ(contents(*chat).back(), "午饭后到办公室来一下。");

    // From 12:11 the conversation fetches nothing again.
    setLocalTime(12, 11);
    otherPhoneSends(chat->chatId(), "收到请回复。");
    EXPECT_FALSE(waitFor([&] { return contents(*chat).size() > before.size() + 1; }, 60));

    // The period switched off on the page: no window any more, not even at
    // 12:05.
    auto again = open<MessageNoDisturbViewController>(true);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*again->listView()) == 1; }, 5));
    again->listView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<NoDisturbCell>(again->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // Turned as a finger does (the first row may lie under the bar here).
    cell->effectSwitch()->setOn(false);
    cell->effectSwitch()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    ASSERT_TRUE(waitFor(
        [] {
            auto windows = Setting::sharedSetting()->freeTimes();
            return !windows || windows->size() == 0;
        },
        5));
    navigation()->popViewController(false);
    settle();
    ASSERT_EQ(top(), chat);
    setLocalTime(12, 5);
    EXPECT_FALSE(waitFor([&] { return contents(*chat).size() > before.size() + 1; }, 60));
    EXPECT_TRUE(chat->isPolling()) << "the timer keeps running for a window to come";
}

} // namespace
