// Push payloads into notifications and markers; phone calls and the rating page.

#include "support/EnvironmentTest.h"
#include "support/TipsTesting.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Window.h"
#include "shared/util/SysUtil.h"

#include <gtest/gtest.h>

#include <any>

namespace {

// Records what a push posts as text, in one list for all the observed names, so the tests can
// compare order as well as content.
class SysUtilTest : public testing_support::EnvironmentTest {
protected:
    SysUtilTest()
    {
        for (const char* name : { SysUtil::kRefreshMessageNotify, SysUtil::kChangeGroupNameNotify,
                 SysUtil::kClassGroupNewMessage, SysUtil::kFeedbackNewMessage })
            tokens_.push_back(env().notificationCenter().addObserver(name, nullptr, [this](const os::Notification& n) {
                // A post without an object gives the bare name; one with a record gives, for
                // example, "ClassGroupNewMessage c". The cast throws if the object holds anything
                // but a DataItemPtr.
                auto object = n.object.has_value() ? std::any_cast<DataItemPtr>(n.object) : nullptr;
                posted_.push_back(n.name + (object ? " " + object->getString("name") : ""));
            }));
    }

    // The message travels as JSON text inside the "msg" field, not as a nested record; a nested
    // one is among the dropped payloads below.
    static DataItemPtr payload(const std::string& msgJson) { return DataItem::fromDictionary({ { "msg", msgJson } }); }

    // A marker that is missing and one stored as empty text both read as "".
    std::string marker(const char* key) { return env().userDefaults().stringForKey(key).value_or(""); }

    std::vector<std::string> posted_;
    std::vector<os::NotificationCenter::Token> tokens_;
};

TEST_F(SysUtilTest, PayloadBranches)
{
    struct Case {
        const char* msg;
        std::vector<std::string> posted;
    };
    // The branches are independent and post in a fixed order. The last row takes three of them at
    // once and gets four posts, since a class group record goes out under both
    // ClassGroupNewMessage and FeedbackNewMessage.
    const Case cases[] = {
        { R"({"msgHomePage":true})", { "RefreshMessageNotify" } },
        { R"({"msgHomePage":"yes"})", { "RefreshMessageNotify" } },
        { R"({"msgHomePage":0})", {} },
        // The inner record decides, even when it says nothing.
        { R"({"msgHomePage":true,"message":{"title":"x"}})", {} },
        { R"({"message":{"msgHomePage":1}})", { "RefreshMessageNotify" } },
        // "group" wins over "updateGroupName"; alone, the whole record goes.
        { R"({"group":{"name":"g"},"updateGroupName":"n"})", { "ChangeGroupNameNotify g" } },
        { R"({"updateGroupName":"n","name":"whole"})", { "ChangeGroupNameNotify whole" } },
        { R"({"updateGroupName":""})", {} },
        { R"({"classGroup":{}})", {} },
        { R"({"msgHomePage":true,"group":{"name":"g"},"classGroup":{"type":8,"name":"c"}})",
            { "RefreshMessageNotify", "ChangeGroupNameNotify g", "ClassGroupNewMessage c", "FeedbackNewMessage c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        // The rows share one fixture, so posts of the row before must go first.
        posted_.clear();
        SysUtil::processPushMessage(payload(c.msg));
        EXPECT_EQ(posted_, c.posted);
    }
}

TEST_F(SysUtilTest, ClassGroupPushStoresTheMarkerOfItsType)
{
    struct Case {
        const char* msg;
        const char* classGroupMarker;
        const char* feedbackMarker;
    };
    // The markers are not reset between rows, so the order matters: the type 9 row still expects
    // "b" from the row above it, and the type 7 row expects both markers unchanged.
    const Case cases[] = {
        { R"({"classGroup":{"type":8,"id":"a"}})", "a", "" },
        { R"({"classGroup":{"type":8,"id":"b"}})", "b", "" },
        { R"({"classGroup":{"type":9,"id":"f"}})", "b", "f" },
        // Another type is posted but not stored.
        { R"({"classGroup":{"type":7,"id":"x"}})", "b", "f" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        posted_.clear();
        SysUtil::processPushMessage(payload(c.msg));
        // Both names are posted whatever the type; the type decides only which marker is stored.
        EXPECT_EQ(posted_.size(), 2u);
        auto classGroup = SysUtil::getClassGroupNewMessage(8);
        auto feedback = SysUtil::getClassGroupNewMessage(9);
        EXPECT_EQ(classGroup ? classGroup->getString("id") : "", c.classGroupMarker);
        EXPECT_EQ(feedback ? feedback->getString("id") : "", c.feedbackMarker);
    }
    EXPECT_EQ(SysUtil::getClassGroupNewMessage(7), nullptr);

    // A null record clears the marker of the given type and leaves the other one. The stored text
    // is read as well, so the check does not rest on the getter alone.
    SysUtil::setClassGroupNewMessage(nullptr, 8);
    EXPECT_EQ(SysUtil::getClassGroupNewMessage(8), nullptr);
    EXPECT_EQ(marker("ClassGroupNewMessage"), "");
    EXPECT_NE(SysUtil::getClassGroupNewMessage(9), nullptr);
}

TEST_F(SysUtilTest, LaunchOptionsCarryTheNotification)
{
    // Launch options hold the push payload one level down, under their own key, and the same call
    // unwraps it.
    auto options = DataItem::fromDictionary(
        { { SysUtil::kLaunchOptionsRemoteNotificationKey, payload(R"({"msgHomePage":true})") } });
    SysUtil::processPushMessage(options);
    EXPECT_EQ(posted_, (std::vector<std::string> { "RefreshMessageNotify" }));
}

TEST_F(SysUtilTest, MalformedPayloadsAreDropped)
{
    // The payloads fail at different depths: no record, no "msg", a "msg" that is not text, text
    // that is not a JSON object, and an object whose fields have the wrong type. The one with its
    // closing brace cut off would post a refresh if half-read JSON were used.
    const DataItemPtr payloads[] = {
        nullptr,
        DataItem::create(),
        DataItem::fromDictionary({ { "other", "x" } }),
        DataItem::fromDictionary({ { "msg", 42 } }),
        DataItem::fromDictionary({ { "msg", DataItem::fromDictionary({ { "msgHomePage", true } }) } }),
        payload(""),
        payload("not json"),
        payload(R"({"msgHomePage":true)"),
        payload(R"([{"msgHomePage":true}])"),
        payload(R"("text")"),
        payload(R"({"group":"not a record","classGroup":[1,2]})"),
        DataItem::fromDictionary({ { SysUtil::kLaunchOptionsRemoteNotificationKey, DataItem::create() } }),
    };
    for (const auto& p : payloads)
        SysUtil::processPushMessage(p);
    // The list is not cleared inside the loop, so one check here covers every payload.
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(marker("ClassGroupNewMessage"), "");
    EXPECT_EQ(marker("FeedbackNewMessage"), "");
}

TEST_F(SysUtilTest, CallPhoneConfirmsTheDialableNumber)
{
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    // An empty number brings up a tip in place of the confirmation.
    SysUtil::callPhone("");
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
    EXPECT_EQ(testing_support::shownTip(), "无电话号码");

    // Letters and separators never reach the dialler.
    SysUtil::callPhone("138-0000 0001;x=y");
    // The hyphen, the space and ";x=y" are dropped, which leaves 13800000001 in both the question
    // and the tel: address.
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->message(), "您要拨打电话吗？\n13800000001");
    // Asking opens nothing yet; the address goes out only when button 0 is clicked.
    EXPECT_TRUE(services::URLOpener::shared().openedURLs().empty());
    confirm->clickedButtonAtIndex(0);
    EXPECT_EQ(services::URLOpener::shared().openedURLs(), (std::vector<std::string> { "tel:13800000001" }));
}

TEST_F(SysUtilTest, CallPhoneCancelledDialsNothing)
{
    SysUtil::callPhone("+86 10 1234*5#");
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_NE(confirm, nullptr);
    // Button 1 is the refusal. How the "+", "*" and "#" are treated is not checked here, only that
    // nothing is dialled.
    confirm->clickedButtonAtIndex(1);
    EXPECT_TRUE(services::URLOpener::shared().openedURLs().empty());
}

TEST_F(SysUtilTest, GiveMarkOpensThisEditionsStorePage)
{
    // The settings are filled in before the call because giveMark takes the page address from
    // them.
    AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    AppSettings::current().storePage = "https://store.example/t";
    SysUtil::giveMark();
    EXPECT_EQ(services::URLOpener::shared().openedURLs(), (std::vector<std::string> { "https://store.example/t" }));
}

} // namespace
