#include "teacher/pages/classgroup/NoticeManage/AddNoticeViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/LaceView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;

constexpr const char* kPublish = "classgroup/publishNotice";
constexpr const char* kUpdate = "classgroup/updateNotice";
constexpr const char* kInfo = "classgroup/getNoticeInfo";

class AddNoticeViewControllerTest : public testing_support::PageTest {
protected:
    AddNoticeViewControllerTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
        token = os::Environment::current().notificationCenter().addObserver(
            AddNoticeViewController::kPublishNotify, nullptr, [this](const os::Notification&) { ++posted; });
    }
    std::shared_ptr<AddNoticeViewController> openEditor(std::optional<std::string> id = std::nullopt)
    {
        auto page = openWith(
            [id] { return AddNoticeViewController::openAddNoticeViewControllerWithNoticeId(shownPage(), id); });
        page->view()->layoutIfNeeded();
        return page;
    }
    // Whether the publish button looks and acts enabled.
    static bool live(const AddNoticeViewController& page) { return page.submit()->isUserInteractionEnabled(); }
    // Taps "发布" and answers the confirmation with its button.
    void publishWith(AddNoticeViewController& page, int button)
    {
        ASSERT_TRUE(ui::testing::tap(*page.submit()));
        auto alert = page.confirmation();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "信息确认");
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确认");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
        ASSERT_TRUE(ui::testing::tap(*alert->buttonAtIndex(button)));
        settle();
    }
    bool isShown(const std::shared_ptr<ui::ViewController>& page)
    {
        return AppControllers::mostRecentController() == page;
    }

    os::NotificationCenter::Token token;
    int posted = 0;
};

TEST_F(AddNoticeViewControllerTest, ANewNoticeIsGreyOnlyWhileItsTextIsEmptyAndSpacesCanBeSent)
{
    auto page = openEditor();
    EXPECT_EQ(page->title(), "通知");
    EXPECT_FALSE(page->isUpdate());
    EXPECT_EQ(page->textView()->placeholder(), "请输入通知内容");
    EXPECT_EQ(page->submit()->currentTitle(), "发布");
    EXPECT_FALSE(live(*page));

    struct Case {
        const char* typed;
        bool live;
    };
    for (const Case& row : { Case { "   ", true }, Case { "明天", true } }) {
        SCOPED_TRACE(row.typed);
        page->textView()->setText("");
        ui::testing::typeText(*page->textView(), row.typed);
        EXPECT_EQ(live(*page), row.live);
    }
    ui::testing::deleteBackward(*page->textView(), 2);
    EXPECT_FALSE(live(*page)) << "deleting the whole text greys the button again";
    ASSERT_FALSE(ui::testing::tap(*page->submit()) && page->confirmation());
    EXPECT_TRUE(service().sent(kPublish).empty());

    // A text of spaces only is sent as it stands.
    service().reply(kPublish, R"({"result":true,"message":"发布成功"})");
    ui::testing::typeText(*page->textView(), "  ");
    publishWith(*page, 0);
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
    ASSERT_EQ(service().sent(kPublish).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kPublish)[0], "content"), "  ");
    advance(kAnimationSeconds);
}

TEST_F(AddNoticeViewControllerTest, CancelSendsNothingAndConfirmPublishesToTheClassThenLeaves)
{
    service().reply(kPublish, R"({"result":true,"message":"发布成功","detailinfo":{"id":"7200"}})");
    auto page = openEditor();
    ui::testing::typeText(*page->textView(), "周五下午两点开家长会");
    publishWith(*page, 1);
    EXPECT_TRUE(service().sent(kPublish).empty());
    EXPECT_EQ(page->textView()->text(), "周五下午两点开家长会");
    EXPECT_EQ(page->confirmation(), nullptr);

    ASSERT_TRUE(ui::testing::tap(*page->submit()));
    EXPECT_EQ(page->confirmation()->message(), "确认要发布？");
    ASSERT_TRUE(ui::testing::tap(*page->confirmation()->buttonAtIndex(0)));
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
    advance(kAnimationSeconds);
    const auto sent = service().sent(kPublish);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "classId"), "301");
    EXPECT_EQ(ScriptedService::field(sent[0], "content"), "周五下午两点开家长会");
    EXPECT_EQ(shownTip(), "发布成功");
    advance(kAnimationSeconds);
    EXPECT_FALSE(isShown(page));
}

TEST_F(AddNoticeViewControllerTest, AFailedPublishKeepsThePageAndItsText)
{
    service().reply(kPublish, R"({"result":false,"message":"通知内容过长"})");
    auto page = openEditor();
    ui::testing::typeText(*page->textView(), "通知");
    publishWith(*page, 0);
    ASSERT_TRUE(waitFor([&] { return shownTip() == "通知内容过长"; }));
    advance(kAnimationSeconds);
    EXPECT_TRUE(isShown(page));
    EXPECT_EQ(page->textView()->text(), "通知");
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(live(*page)) << "the notice can be sent again";
}

TEST_F(AddNoticeViewControllerTest, AnEditWaitsForItsTextThenUpdatesTheNotice)
{
    service().reply(kUpdate, R"({"result":true,"message":"更新成功"})");
    auto page = openEditor(std::string("7101"));
    EXPECT_TRUE(page->isUpdate());
    EXPECT_EQ(page->textView()->placeholder(), "");
    // Green at once; a tap before the text arrives sends nothing, since the
    // empty box would replace the notice's text.
    EXPECT_TRUE(live(*page));
    ui::testing::tap(*page->submit());
    EXPECT_FALSE(page->confirmation());
    ASSERT_EQ(service().sent(kInfo).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kInfo)[0], "id"), "7101");
    ASSERT_TRUE(service().answerLatest(
        kInfo, DataResult::fromJSONString(R"({"result":true,"detailinfo":{"id":"7101","content":"明天开家长会"}})")));
    settle();
    EXPECT_EQ(page->textView()->text(), "明天开家长会");
    EXPECT_TRUE(live(*page));

    ui::testing::typeText(*page->textView(), "，请准时");
    ASSERT_TRUE(ui::testing::tap(*page->submit()));
    EXPECT_EQ(page->confirmation()->message(), "确认要更新？");
    ASSERT_TRUE(ui::testing::tap(*page->confirmation()->buttonAtIndex(0)));
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
    advance(kAnimationSeconds);
    const auto sent = service().sent(kUpdate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "7101");
    EXPECT_EQ(ScriptedService::field(sent[0], "content"), "明天开家长会，请准时");
    EXPECT_TRUE(service().sent(kPublish).empty());
}

TEST_F(AddNoticeViewControllerTest, AFailedLoadLeavesAnEmptyBoxThatCanBeSentAsAnUpdate)
{
    service().reply(kInfo, R"({"result":false,"message":"通知不存在"})");
    auto page = openEditor(std::string("7101"));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "通知不存在"; }));
    EXPECT_EQ(page->textView()->text(), "");
    EXPECT_TRUE(live(*page));
    ui::testing::typeText(*page->textView(), "新的通知");
    EXPECT_TRUE(live(*page));
    ASSERT_TRUE(ui::testing::tap(*page->submit()));
    EXPECT_EQ(page->confirmation()->message(), "确认要更新？");
}

TEST_F(AddNoticeViewControllerTest, TheKeyboardShrinksThePanelAndLiftsTheButton)
{
    auto page = openEditor();
    const double pageHeight = page->view()->bounds().size.height;
    EXPECT_DOUBLE_EQ(page->backView()->frame().size.height, 667.0 / 2);
    EXPECT_DOUBLE_EQ(page->submit()->frame().origin.y, pageHeight - 40 - 40);
    page->onKeyboardWillShow(216);
    EXPECT_DOUBLE_EQ(page->backView()->frame().size.height, pageHeight - 216 - 40 - 80);
    EXPECT_DOUBLE_EQ(page->textView()->frame().size.height, pageHeight - 216 - 40 - 80 - 30);
    EXPECT_DOUBLE_EQ(page->lace()->frame().origin.y, pageHeight - 216 - 40 - 80);
    EXPECT_DOUBLE_EQ(page->submit()->frame().origin.y, pageHeight - 216 - 40 - 25);
    page->onKeyboardWillHidden();
    EXPECT_DOUBLE_EQ(page->backView()->frame().size.height, 667.0 / 2);
    EXPECT_DOUBLE_EQ(page->submit()->frame().origin.y, pageHeight - 40 - 40);
}

} // namespace
