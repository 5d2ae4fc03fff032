#include "kit/message/AppMessageManager.h"
#include "kit/category/NSString+Misc.h"
#include "kit/constant/LibStrings.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/message/DataItem+AppMessageManager.h"
#include "kit/tips/UIConfirmView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using namespace DataItemAppMessageManager;

class AppMessageManagerTest : public testing_support::EnvironmentTest {
protected:
    AppMessageManagerTest()
    {
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<AppMessageManager> manager() { return AppMessageManager::sharedAppMessageManager(); }
    std::vector<std::string> listed()
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < manager()->messages()->getItemsCount(); ++i)
            texts.push_back(AppMessage(*manager()->messages()->getItem(i)));
        return texts;
    }
    DataItemPtr stored(const std::string& dataKey)
    {
        return AppCoreInfo::getCoreDB()->getItemCache(AppMessageManager::kStoreType, dataKey);
    }
    bool add(const std::string& text, const std::string& type, const std::string& url = "", DataItemPtr dict = nullptr)
    {
        return AppMessageManager::addMessage(text, type, url, 0, "", "", dict);
    }
    bool tap(const std::string& title)
    {
        auto d = UIConfirmView::currentConfirm();
        auto button = d ? ui::testing::find<ui::Button>(*d->alertWindow(), title) : nullptr;
        return button && ui::testing::tap(*button);
    }
    std::string shownMessage()
    {
        auto d = UIConfirmView::currentConfirm();
        return d ? d->message() : "";
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(AppMessageManagerTest, AddingFillsTheFieldsAndDefaults)
{
    EXPECT_FALSE(add("", "notice"));
    EXPECT_TRUE(manager()->messages()->getItemsCount() == 0);

    auto dict = DataItem::fromDictionary({ { "title", "通知" }, { "id", 9 } });
    ASSERT_TRUE(AppMessageManager::addMessage("内容", "notice", "https://x.example/", -4, "", "关闭", dict));
    auto message = manager()->messages()->getItem(0);
    ASSERT_TRUE(message);
    EXPECT_EQ(AppMessage(*message), "内容");
    EXPECT_EQ(AppMessageType(*message), "notice");
    EXPECT_EQ(AppMessageURL(*message), "https://x.example/");
    EXPECT_EQ(AppMessageBadge(*message), 0) << "a negative badge becomes 0";
    EXPECT_EQ(AppMessageOKButtonText(*message), LibStrings::get_common_text_ok());
    EXPECT_EQ(AppMessageCancelButtonText(*message), "关闭");
    EXPECT_EQ(AppMessageTitle(*message), "通知");
    EXPECT_EQ(message->getInt("id"), 9) << "the source keys are kept";
    EXPECT_EQ(AppMessageDataKey(*message), NSStringMisc::md5("notice").value());
    ASSERT_TRUE(stored(AppMessageDataKey(*message)));
    EXPECT_EQ(AppMessage(*stored(AppMessageDataKey(*message))), "内容");

    ASSERT_TRUE(AppMessageManager::addUnkownMessage("x", "", DataItem::fromDictionary({ { "title", "A" } })));
    auto unknown = manager()->messages()->getItem(1);
    EXPECT_EQ(AppMessageType(*unknown), "unkown");
    EXPECT_FALSE(unknown->hasKey(kAppMessageTitle)) << "a one-character title is dropped";
    EXPECT_EQ(AppMessageURL(*unknown), "");
}

TEST_F(AppMessageManagerTest, IdentityByTypeOrByWholeAddressMessage)
{
    ASSERT_TRUE(add("first", "notice"));
    ASSERT_TRUE(add("second", "notice"));
    EXPECT_EQ(listed(), std::vector<std::string> { "first" }) << "the type waits once";
    EXPECT_EQ(AppMessage(*stored(NSStringMisc::md5("notice").value())), "second") << "the store keeps the newer";

    ASSERT_TRUE(add("open a", "openurl", "https://a.example/"));
    ASSERT_TRUE(add("open b", "openurl", "https://b.example/"));
    ASSERT_TRUE(add("in", "inurl", "https://c.example/"));
    EXPECT_EQ(listed(), (std::vector<std::string> { "first", "open a", "open b", "in" }));

    AppMessageManager::removeByMessageType("inurl");
    EXPECT_EQ(listed(), (std::vector<std::string> { "first", "open a", "open b" }));
    auto left = AppCoreInfo::getCoreDB()->getNewestItemCacheList("DATA_BIN_VALUE", AppMessageManager::kStoreType, 20);
    EXPECT_EQ(left->getItemsCount(), 3u);
    for (std::size_t i = 0; i < left->getItemsCount(); ++i)
        EXPECT_NE(AppMessageType(*left->getItem(i)), "inurl");

    AppMessageManager::removeAllMessages();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(AppCoreInfo::getCoreDB()
                  ->getNewestItemCacheList("DATA_BIN_VALUE", AppMessageManager::kStoreType, 20)
                  ->getItemsCount(),
        0u);
}

TEST_F(AppMessageManagerTest, StoredMessagesComeBackInTheNextRun)
{
    ASSERT_TRUE(add("one", "a"));
    ASSERT_TRUE(add("two", "b"));
    AppMessageManager nextRun;
    ASSERT_EQ(nextRun.messages()->getItemsCount(), 2u);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 2; ++i)
        texts.push_back(AppMessage(*nextRun.messages()->getItem(i)));
    EXPECT_EQ(texts, (std::vector<std::string> { "two", "one" })) << "newest first";
}

TEST_F(AppMessageManagerTest, DisplayShowsOneAtATimeAndReportsTheChoice)
{
    std::vector<std::string> choices;
    manager()->setOnOKCallBack([&](const std::string& type, const DataItemPtr& m) {
        choices.push_back("ok:" + type + ":" + AppMessageURL(*m));
    });
    manager()->setOnCancelCallBack(
        [&](const std::string& type, const DataItemPtr&) { choices.push_back("cancel:" + type); });
    ASSERT_TRUE(add("plain", "unkown"));
    ASSERT_TRUE(AppMessageManager::addMessage(
        "go", "openurl", "https://x.example/", 1, "前往", "", DataItem::fromDictionary({ { "title", "标题" } })));
    ASSERT_TRUE(add("later", "notice"));
    EXPECT_EQ(shownMessage(), "") << "nothing shows before the display starts";

    AppMessageManager::startShowMessage();
    EXPECT_EQ(shownMessage(), "plain");
    EXPECT_EQ(UIConfirmView::currentConfirm()->numberOfButtons(), 1);
    EXPECT_TRUE(manager()->isMessageOnShowing());
    ASSERT_TRUE(tap(LibStrings::get_common_text_ok()));
    EXPECT_EQ(listed(), (std::vector<std::string> { "go", "later" }));
    EXPECT_TRUE(choices.empty()) << "the plain alert reports nothing";

    advance(1.4);
    EXPECT_EQ(shownMessage(), "");
    advance(0.1);
    EXPECT_EQ(shownMessage(), "go");
    EXPECT_EQ(UIConfirmView::currentConfirm()->title(), "标题");
    EXPECT_EQ(UIConfirmView::currentConfirm()->buttonTitleAtIndex(0), LibStrings::get_common_text_cancel());
    ASSERT_TRUE(tap("前往"));
    EXPECT_EQ(choices, std::vector<std::string> { "ok:openurl:https://x.example/" });

    advance(1.5);
    EXPECT_EQ(shownMessage(), "later");
    EXPECT_EQ(UIConfirmView::currentConfirm()->title(), "");
    AppMessageManager::stopShowMessage();
    EXPECT_EQ(shownMessage(), "later") << "a dialog on screen stays";
    ASSERT_TRUE(tap(LibStrings::get_common_text_cancel()));
    EXPECT_EQ(choices.back(), "cancel:notice");
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(stored(NSStringMisc::md5("notice").value())) << "a dismissed message is deleted";

    // Stopped: a new message waits; started again, an idle display finds it within 1.5 s.
    ASSERT_TRUE(add("new", "unkown"));
    advance(3);
    EXPECT_EQ(shownMessage(), "");
    AppMessageManager::startShowMessage();
    EXPECT_EQ(shownMessage(), "new");
    ASSERT_TRUE(tap(LibStrings::get_common_text_ok()));
    advance(1.5);
    ASSERT_TRUE(add("idle", "unkown"));
    advance(1.5);
    EXPECT_EQ(shownMessage(), "idle");
}

} // namespace
