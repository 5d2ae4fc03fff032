// Two users of the app, each with a data folder of their own, against the
// stand-in: what one writes reaches the other's messages tab (the group's
// preview, the private chat under the writer's name, the private filter)
// and the answer written in the conversation page reaches the first.

#include "teacher/pages/message/MessageListCell.h"
#include "teacher/pages/message/MessageViewController.h"

#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "shared/api/ApiSender.h"
#include "shared/api/ApiSns.h"
#include "shared/api/ApiUser.h"
#include "shared/view/ArrowTitleView.h"
#include "standin/StandinServer.h"
#include "teacher/pages/account/LoginForm.h"

#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace testing_support;

// Another user of the app on the same service: a world of its own (data
// folder, clock, settings, transport) that is in force while the object
// lives. Its requests go through the app's own API classes.
class OtherUser {
public:
    OtherUser(const std::string& folder, const std::string& apiBase)
        : env_(os::Environment::Options {
            os::Paths::underRoot(folder, QM_RESOURCES_DIR), std::make_shared<os::VirtualClock>() })
    {
        AppSettings::current().APP_PRODUCT_NAME = "quillmere";
        AppSettings::current().apiBase = apiBase;
        env_.setSingleton<ApiSender>(std::make_shared<ApiSender>());
    }

    bool signIn(const std::string& phone)
    {
        DataResultPtr reply;
        ApiUser::login(phone, demo::kDemoPassword, [&](const auto&, const DataResultPtr& result) { reply = result; });
        if (!env_.runLoop().runUntil([&] { return reply != nullptr; }, 20) || reply->hasError())
            return false;
        LoginForm::recordLogin(phone, demo::kDemoPassword, reply->detailinfo());
        return true;
    }

    // Runs one request of the API and answers its reply.
    template <class Start> DataResultPtr request(Start start)
    {
        DataResultPtr reply;
        auto loader = start([&](const auto&, const DataResultPtr& result) { reply = result; });
        env_.runLoop().runUntil([&] { return reply != nullptr; }, 20);
        return reply ? reply : DataResult::create();
    }

    // The rows of the message home of one kind.
    DataResultPtr messageHome(std::int32_t kind)
    {
        struct Receiver : DataCenterDelegate {
            DataResultPtr reply;
            void onReceived(DataCenter&, const DataResultPtr& result) override { reply = result; }
        };
        auto receiver = std::make_shared<Receiver>();
        auto center = ApiSns::getMsgHome(kind, 0, 0, receiver);
        env_.runLoop().runUntil([&] { return receiver->reply != nullptr; }, 20);
        return receiver->reply ? receiver->reply : DataResult::create();
    }

private:
    os::Environment env_;
};

class MessagesTabEndToEndTest : public PageTest {
protected:
    MessagesTabEndToEndTest() { useStandin(); }

    std::string folderOfWang() const { return root() + "-wang"; }

    // The row of the messages tab whose name is `name`, or -1.
    int rowNamed(const std::string& name)
    {
        auto section = tab_->listView()->dataOfSection(0);
        for (std::size_t i = 0; section && i < section->listData()->getItemsCount(); ++i)
            if (section->listData()->getItem(i)->getString("name") == name)
                return int(i);
        return -1;
    }

    DataItemPtr row(int index) { return tab_->listView()->dataOfSection(0)->listData()->getItem(std::size_t(index)); }

    void chooseFilter(const std::string& title)
    {
        ASSERT_TRUE(ui::testing::tap(*tab_->titleView()));
        auto sheet = tab_->typeSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title) {
                ASSERT_TRUE(ui::testing::tap(*sheet->buttonAtIndex(i)));
                settle();
                return;
            }
        }
        FAIL() << "no menu entry " << title;
    }

    std::shared_ptr<MessageViewController> tab_;
};

TEST_F(MessagesTabEndToEndTest, WhatOneUserWritesMovesTheOthersMessagesTab)
{
    std::string pair;
    {
        // 王老师 writes to the teachers' group and privately to the headmaster.
        OtherUser wang(folderOfWang(), standin().baseUrl());
        ASSERT_TRUE(wang.signIn(demo::kTeacherWangPhone));
        auto opened = wang.request([](auto callback) {
            return ApiSns::getMsgList("10001", std::nullopt, false, false, std::nullopt, callback);
        });
        ASSERT_FALSE(opened->hasError()) << opened->message();
        pair = opened->detailinfo()->getString("userGroupId");
        ASSERT_FALSE(pair.empty());
        const std::pair<std::string, std::string> messages[]
            = { { "9201", "周三的公开课改到第三节。" }, { pair, "林校长，下午的会议几点开始？" } };
        for (const auto& message : messages) {
            auto sent = wang.request([&](auto callback) {
                return ApiSns::sendMsg(message.first, std::nullopt, false, std::nullopt, message.second, std::nullopt,
                    1, std::nullopt, callback);
            });
            ASSERT_FALSE(sent->hasError()) << sent->message();
        }
    }

    // The headmaster's tab: the private chat on top under the writer's name, then the group's new preview.
    signIn(demo::kHeadmasterPhone);
    tab_ = openTab<MessageViewController>();
    ASSERT_NE(tab_, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowNamed("王老师") >= 0; }));
    EXPECT_EQ(rowNamed("王老师"), 0);
    EXPECT_EQ(row(0)->getString("content"), "林校长，下午的会议几点开始？");
    const int group = rowNamed("一年级教研组");
    ASSERT_EQ(group, 1);
    EXPECT_EQ(row(group)->getString("content"), "王老师：周三的公开课改到第三节。");
    ui::testing::renderPng(*window(), "messages-tab-after-a-colleague-wrote");

    chooseFilter("私聊");
    ASSERT_TRUE(waitFor([&] { return rowNamed("王老师") == 0; }));
    EXPECT_EQ(tab_->listView()->dataOfSection(0)->listData()->getItemsCount(), 1u);
    ui::testing::renderPng(*window(), "messages-tab-private-chats");

    // The answer goes out from the conversation the row opens.
    tab_->listView()->layoutIfNeeded();
    auto cell = tab_->listView()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_NE(cell, nullptr);
    // Low in the row: its top lies under the navigation bar.
    ASSERT_TRUE(ui::testing::tap(*cell, ui::Point { cell->bounds().size.width / 2, cell->bounds().size.height - 3 }));
    settle();
    advance(kAnimationSeconds);
    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController());
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(waitFor([&] { return chat->section() && chat->section()->listData()->getItemsCount() > 0; }, 5));
    chat->inputView()->setText("三点，在三楼会议室。");
    chat->inputView()->submitData();
    ASSERT_TRUE(waitFor([&] { return chat->inputView()->text().empty(); }, 5));

    {
        // 王老师's tab shows the answer under the headmaster's name.
        OtherUser wang(folderOfWang(), standin().baseUrl());
        ASSERT_TRUE(wang.signIn(demo::kTeacherWangPhone));
        auto home = wang.messageHome(2);
        ASSERT_FALSE(home->hasError()) << home->message();
        ASSERT_GE(home->getItemsCount(), 1u);
        EXPECT_EQ(home->getItem(0)->getString("id"), pair);
        EXPECT_EQ(home->getItem(0)->getString("name"), "林校长");
        EXPECT_EQ(home->getItem(0)->getString("content"), "三点，在三楼会议室。");
    }
}

} // namespace
