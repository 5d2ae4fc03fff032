// The management lists of a class's activities, news and notices against the
// stand-in: reached from the class group home, each row's buttons, paging
// and the reloads that publishing and changing cause.

#include "teacher/pages/classgroup/ActivityManage/ActivityManageListCell.h"
#include "teacher/pages/classgroup/ActivityManage/ActivityManageListViewController.h"
#include "teacher/pages/classgroup/ActivityManage/AddActivityViewController.h"
#include "teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailViewController.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/NewManage/AddNewsViewController.h"
#include "teacher/pages/classgroup/NewManage/NewManageListCell.h"
#include "teacher/pages/classgroup/NewManage/NewManageListViewController.h"
#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailViewController.h"
#include "teacher/pages/classgroup/NoticeManage/AddNoticeViewController.h"
#include "teacher/pages/classgroup/NoticeManage/NoticeManageListCell.h"
#include "teacher/pages/classgroup/NoticeManage/NoticeManageListViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/LaceView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <map>

namespace {

using namespace testing_support::demo;
using testing_support::ScriptedService;
using testing_support::shownTip;

class ManageListViewControllerTest : public testing_support::PageTest {
protected:
    void SetUp() override
    {
        for (const char* name : { "AddNewsPublishSuccess", "AddNoticePublishSuccess", "ActivityInfoChangeSuccess",
                 "NewsInfoChangeSuccess" })
            tokens.push_back(os::Environment::current().notificationCenter().addObserver(
                name, nullptr, [this, name](const os::Notification&) { ++posted[name]; }));
    }
    void signInTeacher()
    {
        useStandin();
        signIn(kTeacherWangPhone);
        UserInfo::setClassId("301");
    }
    template <class Page> std::shared_ptr<Page> fromHome(int tag)
    {
        auto home = openWith([] {
            return BaseViewController::showBaseViewControllerWithNavBar<ClassGroupTeacherHomePage>(shownPage());
        });
        home->onTouch(tag);
        settle();
        advance(kAnimationSeconds);
        auto page = std::dynamic_pointer_cast<Page>(navigation()->topViewController());
        EXPECT_TRUE(page) << "tag " << tag;
        if (page)
            EXPECT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0)->loadFinished(); }));
        return page;
    }
    template <class Cell> std::shared_ptr<Cell> row(ManageListViewController& page, int index)
    {
        auto& list = *page.listView();
        return std::dynamic_pointer_cast<Cell>(list.cellForRowAtIndexPath(list, { 0, index }));
    }
    static std::vector<std::string> ids(ManageListViewController& page)
    {
        std::vector<std::string> out;
        auto rows = page.listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            out.push_back(rows->getItem(i)->getString("id"));
        return out;
    }
    void confirm(int button)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        dialog->clickedButtonAtIndex(button);
        settle();
    }
    std::string confirmText()
    {
        auto dialog = UIConfirmView::currentConfirm();
        return dialog ? dialog->message() : std::string();
    }

    std::vector<os::NotificationCenter::Token> tokens;
    std::map<std::string, int> posted;
};

TEST_F(ManageListViewControllerTest, TheHomeGridOpensEachListWithItsTitleAndRows)
{
    signInTeacher();
    struct Case {
        int tag;
        const char* title;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        { 3, "活动管理", { "9201", "9202", "9203" } },
        { 4, "新闻管理", { "9101", "9103", "9102" } },
        { 5, "通知列表", { "7101", "7102" } },
    };
    for (const auto& wanted : cases) {
        SCOPED_TRACE(wanted.title);
        std::shared_ptr<ManageListViewController> page;
        if (wanted.tag == 3)
            page = fromHome<ActivityManageListViewController>(wanted.tag);
        else if (wanted.tag == 4)
            page = fromHome<NewManageListViewController>(wanted.tag);
        else
            page = fromHome<NoticeManageListViewController>(wanted.tag);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), wanted.title);
        EXPECT_EQ(ids(*page), wanted.ids);
        navigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(ManageListViewControllerTest, NewsRowsShowPinAndTheirButtonsOpenTheEditorAndTheDetail)
{
    signInTeacher();
    auto page = fromHome<NewManageListViewController>(4);
    ASSERT_TRUE(page);
    auto pinned = row<NewManageListCell>(*page, 0);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(pinned->textTitle()->text(), "一年级(1)班秋游：走进青禾农场");
    EXPECT_EQ(pinned->timeLabel()->text(), "12-06 16:30");
    EXPECT_EQ(pinned->buttonOne()->currentTitle(), "已置顶");
    EXPECT_EQ(pinned->buttonTwo()->currentTitle(), "删除");
    EXPECT_EQ(pinned->buttonThree()->currentTitle(), "编辑");
    EXPECT_EQ(row<NewManageListCell>(*page, 1)->buttonOne()->currentTitle(), "置顶");

    pinned->buttonThreeAction();
    settle();
    advance(kAnimationSeconds);
    auto editor = std::dynamic_pointer_cast<AddNewsViewController>(navigation()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->uid(), std::optional<std::string>("9101"));
    navigation()->popViewController(false);
    settle();

    page->onRightBar();
    settle();
    advance(kAnimationSeconds);
    editor = std::dynamic_pointer_cast<AddNewsViewController>(navigation()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->uid());
    navigation()->popViewController(false);
    settle();

    page->selectedIndexPath(*page->listView(), { 0, 2 });
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<StudentNewsDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->uid(), "9102");
}

TEST_F(ManageListViewControllerTest, PinningReloadsTheListAndTellsTheReadingLists)
{
    signInTeacher();
    auto page = fromHome<NewManageListViewController>(4);
    ASSERT_TRUE(page);
    auto last = row<NewManageListCell>(*page, 2);
    ASSERT_EQ(last->detail()->getString("id"), "9102");
    last->buttonOneAction();
    EXPECT_FALSE(last->buttonOne()->isUserInteractionEnabled()) << "no second pin while the first runs";
    ASSERT_TRUE(waitFor([&] { return posted["NewsInfoChangeSuccess"] == 1; }));
    ASSERT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0)->loadFinished(); }));
    EXPECT_TRUE(last->buttonOne()->isUserInteractionEnabled());
    EXPECT_EQ(ids(*page), (std::vector<std::string> { "9102", "9101", "9103" })) << "pinned items first, newest first";
    EXPECT_EQ(row<NewManageListCell>(*page, 0)->buttonOne()->currentTitle(), "已置顶");
    EXPECT_EQ(posted["ActivityInfoChangeSuccess"], 0);
}

TEST_F(ManageListViewControllerTest, DeletingAsksFirstThenReloadsAndTellsTheReadingLists)
{
    signInTeacher();
    auto page = fromHome<ActivityManageListViewController>(3);
    ASSERT_TRUE(page);
    auto cell = row<ActivityManageListCell>(*page, 2);
    cell->buttonTwoAction();
    EXPECT_EQ(confirmText(), "确认要删除该条活动?");
    confirm(1);
    EXPECT_EQ(ids(*page).size(), 3u) << "cancel deletes nothing";

    cell->buttonTwoAction();
    ASSERT_TRUE(UIConfirmView::currentConfirm());
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    EXPECT_TRUE(cell->buttonTwo()->isUserInteractionEnabled()) << "only the pin button waits for its request";
    ASSERT_TRUE(waitFor([&] { return posted["ActivityInfoChangeSuccess"] == 1; }));
    ASSERT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0)->loadFinished(); }));
    EXPECT_EQ(shownTip(), "删除成功");
    EXPECT_EQ(ids(*page), (std::vector<std::string> { "9201", "9202" }));
}

TEST_F(ManageListViewControllerTest, ButtonsActOnlyOnTheirOwnPageClass)
{
    signInTeacher();
    auto page = fromHome<ActivityManageListViewController>(3);
    ASSERT_TRUE(page);
    // A news row drawn in the activity list belongs to no news page.
    auto stray = std::static_pointer_cast<NewManageListCell>(
        DataTableCell::cls<NewManageListCell>().hooks().cellWithCellID("stray", page->listView(), { 0, 0 }));
    stray->setDetail(page->listView()->dataOfIndexPath({ 0, 0 }));
    stray->buttonTwoAction();
    EXPECT_FALSE(UIConfirmView::currentConfirm());
    stray->buttonThreeAction();
    settle();
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(ManageListViewControllerTest, NoticeRowsShowReadCountsRepublishAndDelete)
{
    signInTeacher();
    auto page = fromHome<NoticeManageListViewController>(5);
    ASSERT_TRUE(page);
    EXPECT_DOUBLE_EQ(NoticeManageListCell::heightForCell(*page->listView(), { 0, 0 }), 185);
    auto first = row<NoticeManageListCell>(*page, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textTitle()->text(), "明天下午两点开家长会，请各位家长准时到一年级(1)班教室。");
    EXPECT_EQ(first->readCount()->text(), "4");
    EXPECT_EQ(first->noReadCount()->text(), "1");
    EXPECT_EQ(first->buttonOne()->currentTitle(), "再次发布");
    EXPECT_EQ(first->buttonTwo()->currentTitle(), "编辑");
    EXPECT_EQ(first->buttonThree()->currentTitle(), "删除");
    EXPECT_DOUBLE_EQ(first->lace()->frame().origin.y + first->lace()->frame().size.height, 185);

    page->selectedIndexPath(*page->listView(), { 0, 0 });
    settle();
    EXPECT_EQ(navigation()->topViewController(), page) << "a notice row opens nothing";

    // The older notice is sent again: it comes first, unread by every family.
    row<NoticeManageListCell>(*page, 1)->buttonOneAction();
    EXPECT_EQ(confirmText(), "确认再次发布该条通知？");
    confirm(0);
    ASSERT_TRUE(waitFor([&] { return shownTip() == "再次发布成功"; }));
    ASSERT_TRUE(waitFor([&] { return ids(*page) == std::vector<std::string> { "7102", "7101" }; }));
    EXPECT_EQ(row<NoticeManageListCell>(*page, 0)->readCount()->text(), "0");

    row<NoticeManageListCell>(*page, 0)->buttonThreeAction();
    EXPECT_EQ(confirmText(), "确认删除这条通知？");
    confirm(0);
    ASSERT_TRUE(waitFor([&] { return ids(*page) == std::vector<std::string> { "7101" }; }));
    EXPECT_EQ(posted["NewsInfoChangeSuccess"] + posted["ActivityInfoChangeSuccess"], 0);

    row<NoticeManageListCell>(*page, 0)->buttonTwoAction();
    settle();
    advance(kAnimationSeconds);
    auto editor = std::dynamic_pointer_cast<AddNoticeViewController>(navigation()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->noticeId(), std::optional<std::string>("7101"));
}

TEST_F(ManageListViewControllerTest, EitherEditorsNotificationReloadsEveryManagementList)
{
    ScriptedService& script = service();
    script.reply(
        "classgroup/getActivityListForManager", R"({"result":true,"totalcount":1,"items":[{"id":"1","title":"甲"}]})");
    script.reply("classgroup/getNoticeList", R"({"result":true,"totalcount":1,"items":[{"id":"2","content":"乙"}]})");
    signIn(kTeacherWangPhone);
    UserInfo::setClassId("301");
    auto news = openWith([] { return NewManageListViewController::openManageListViewController(shownPage()); });
    auto notices = openWith([] { return NoticeManageListViewController::openManageListViewController(shownPage()); });
    settle();
    auto asked = [&] {
        return std::make_pair(
            script.sent("classgroup/getActivityListForManager").size(), script.sent("classgroup/getNoticeList").size());
    };
    ASSERT_EQ(asked(), std::make_pair(std::size_t(1), std::size_t(1)));
    for (const char* name : { AddNoticeViewController::kPublishNotify, AddNewsViewController::kPublishNotify }) {
        SCOPED_TRACE(name);
        const auto before = asked();
        os::Environment::current().notificationCenter().post(name);
        settle();
        EXPECT_EQ(asked(), std::make_pair(before.first + 1, before.second + 1));
    }
    const auto list = script.sent("classgroup/getActivityListForManager").back();
    EXPECT_EQ(ScriptedService::field(list, "type"), "1");
    EXPECT_EQ(ScriptedService::field(list, "classId"), "301");
    EXPECT_EQ(ScriptedService::field(list, "pageno"), "1");
    EXPECT_EQ(ScriptedService::field(list, "pagesize"), "10");
}

TEST_F(ManageListViewControllerTest, APublishWhileAPageIsLoadingAsksForPageOneAgain)
{
    signIn(kTeacherWangPhone);
    UserInfo::setClassId("301");
    // The first request gets no reply yet.
    auto page = openWith([] { return NoticeManageListViewController::openManageListViewController(shownPage()); });
    ASSERT_EQ(service().sent("classgroup/getNoticeList").size(), 1u);
    os::Environment::current().notificationCenter().post(AddNoticeViewController::kPublishNotify);
    settle();
    const auto sent = service().sent("classgroup/getNoticeList");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "pageno"), "1");
    ASSERT_TRUE(service().answerLatest("classgroup/getNoticeList",
        DataResult::fromJSONString(R"({"result":true,"totalcount":1,"items":[{"id":"9","content":"新通知"}]})")));
    settle();
    EXPECT_EQ(ids(*page), (std::vector<std::string> { "9" }));
}

TEST_F(ManageListViewControllerTest, TheNextPageIsAskedForAtTheBottomAndItsRowsOpenTheirOwnItems)
{
    std::string firstPage = R"({"result":true,"totalcount":12,"items":[)";
    for (int i = 1; i <= 10; ++i)
        firstPage += std::string(i > 1 ? "," : "") + R"({"id":")" + std::to_string(100 + i) + R"(","title":"新闻)"
            + std::to_string(i) + R"("})";
    firstPage += "]}";
    service().reply("classgroup/getActivityListForManager", firstPage);
    service().reply("classgroup/getActivityListForManager",
        R"({"result":true,"totalcount":12,"items":[{"id":"111","title":"新闻11"},{"id":"112","title":"新闻12"}]})");
    signIn(kTeacherWangPhone);
    UserInfo::setClassId("301");
    auto page = openWith([] { return NewManageListViewController::openManageListViewController(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return ids(*page).size() == 10; }));
    page->listView()->dataOfSection(0)->loadDataforNextPage();
    ASSERT_TRUE(waitFor([&] { return ids(*page).size() == 12; }));
    const auto sent = service().sent("classgroup/getActivityListForManager");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ScriptedService::field(sent[1], "pageno"), "2");
    page->selectedIndexPath(*page->listView(), { 0, 11 });
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<StudentNewsDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->uid(), "112");
}

} // namespace
