#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageViewController.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorationManagerContactViewController.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageGridCell.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageGridView.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/LaceView.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

constexpr const char* kLoadRightsPath = "classgroup/getAuthorizeForOrg";
constexpr const char* kSaveRightsPath = "classgroup/saveAuthorize";
constexpr const char* kClassFriendsPath = "classgroup/getClassFriend";

constexpr const char* kClassFriends
    = R"({"result":true,"items":[)"
      R"({"friendUserId":"20001","nickName":"李小雨妈妈","name":"李娜","headImgUrl":""},)"
      R"({"friendUserId":"20003","nickName":"刘思琪妈妈","name":"刘敏","headImgUrl":"http://img/h3.jpg"},)"
      R"({"friendUserId":"20004","nickName":"张子涵爸爸","name":"张伟","headImgUrl":""}]})";

constexpr const char* kRightsRows = R"({"result":true,"items":[)"
                                    R"({"parentUserId":"20001","nickName":"李小雨妈妈","imgUrl":"","newsFlag":1,)"
                                    R"("activityFlag":"true","noticeFlag":1,"taskFlag":0},)"
                                    R"({"parentUserId":"20002","nickName":"","imgUrl":"","newsFlag":0,)"
                                    R"("activityFlag":0,"noticeFlag":0,"taskFlag":"0"}]})";

class AuthorizationManageTest : public testing_support::PageTest {
protected:
    AuthorizationManageTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        UserInfo::setClassId("301");
        service().reply(kLoadRightsPath, kRightsRows);
    }
    std::shared_ptr<AuthorizationManageViewController> openPage()
    {
        auto page = open<AuthorizationManageViewController>(true);
        settle();
        page->view()->layoutIfNeeded();
        page->listView()->layoutIfNeeded();
        return page;
    }
    std::shared_ptr<AuthorizationManageListCell> row(AuthorizationManageViewController& page, int index)
    {
        return std::dynamic_pointer_cast<AuthorizationManageListCell>(
            page.listView()->cellForRowAtIndexPath({ 0, index }));
    }
    DataItemPtr record(AuthorizationManageViewController& page, int index)
    {
        return page.listView()->dataOfSection(0)->listData()->getItem(std::size_t(index));
    }
    // Answers the dialog on screen: OK is its first button.
    void confirm(bool ok)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), "确认授权给家长吗？");
        dialog->clickedButtonAtIndex(ok ? 0 : 1);
        settle();
    }
};

TEST_F(AuthorizationManageTest, ListsTheParentsWithTheirRightsUnderTheWelcomeBar)
{
    auto page = openPage();
    EXPECT_EQ(page->title(), "授权管理");
    EXPECT_EQ(page->tips().string(), "欢迎来到授权管理界面");
    EXPECT_EQ(page->tipBar()->frame().size.height, 35);
    EXPECT_EQ(page->bottomButton()->frame().origin.y,
        page->listView()->frame().origin.y + page->listView()->frame().size.height);
    auto sent = service().sent(kLoadRightsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "classId"), "301");
    ASSERT_EQ(page->listItems()->size(), 2u);

    auto first = row(*page, 0);
    ASSERT_TRUE(first);
    std::vector<bool> checked;
    for (std::size_t i = 0; i < 4; ++i)
        checked.push_back(first->gridView()->tiles()->getItem(i)->getBool("checked"));
    EXPECT_EQ(checked, (std::vector<bool> { true, true, true, false })) << "1 and \"true\" read as held";
    EXPECT_EQ(first->nameLabel()->text(), "李小雨妈妈");
    const double line = StringLinesUtil::heightForLineNum(1, 14);
    EXPECT_DOUBLE_EQ(AuthorizationManageListCell::heightForCell(*page->listView(), { 0, 0 }), line + 95);

    // A row without a name: no name, the lace one line under the head picture.
    auto second = row(*page, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->nameLabel()->isHidden());
    EXPECT_DOUBLE_EQ(second->laceView()->frame().origin.y, 29 + 42 + 20 + line);
}

TEST_F(AuthorizationManageTest, TogglingARightChangesTheRecordAndSaysSoInTheBar)
{
    auto page = openPage();
    auto first = row(*page, 0);
    ASSERT_TRUE(first);
    first->gridView()->toggle(2);
    auto parent = record(*page, 0);
    EXPECT_EQ(parent->getInt("noticeFlag"), 0);
    EXPECT_EQ(parent->getInt("position"), 2);
    const auto& off = page->tips();
    EXPECT_EQ(off.string(), "您已经取消 李小雨妈妈发布班级通知权利");
    auto colourOf = [](const ui::AttributedText& text, const std::string& part) -> std::optional<ui::Color> {
        for (const auto& run : text.runs) {
            if (run.text == part)
                return run.color;
        }
        return ui::Color::clear();
    };
    EXPECT_EQ(colourOf(off, "取消"), ui::Color::hex(0xab57ff));
    EXPECT_EQ(colourOf(off, "李小雨妈妈"), ui::Color::red());
    EXPECT_EQ(colourOf(off, "通知"), ui::Color::red());
    EXPECT_EQ(page->tipLabel()->attributedText().string(), off.string());

    first->gridView()->toggle(2);
    EXPECT_EQ(parent->getInt("noticeFlag"), 1);
    EXPECT_EQ(page->tips().string(), "您已经授予 李小雨妈妈发布班级通知权利");
    EXPECT_EQ(colourOf(page->tips(), "授予"), ui::Color::hex(0x5757ff));
}

TEST_F(AuthorizationManageTest, ChosenParentsJoinOnceWithEveryRight)
{
    auto page = openPage();
    auto chosen = DataItemArray::create();
    chosen->addObject(DataItem::fromDictionary({ { "friendUserId", "20001" }, { "nickName", "李小雨妈妈" } }));
    chosen->addObject(DataItem::fromDictionary({ { "friendUserId", "20003" }, { "nickName", "刘思琪妈妈" },
        { "headImgUrl", "" }, { "newsFlag", 1 }, { "activityFlag", 1 }, { "noticeFlag", 1 }, { "taskFlag", 1 } }));
    page->addManagers(chosen);
    auto rows = page->currentRows();
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows->getItem(2)->getString("parentUserId"), "20003");

    // A second visit that picks the same parent again adds nothing.
    auto again = DataItemArray::create();
    again->addObject(DataItem::fromDictionary({ { "friendUserId", "20003" } }));
    page->addManagers(again);
    EXPECT_EQ(page->currentRows()->size(), 3u);
}

// "添加" on the rights page, as the teacher uses it.
class AuthorizationPickerTest : public AuthorizationManageTest {
protected:
    std::shared_ptr<AuthorationManagerContactViewController> openPicker(AuthorizationManageViewController& page)
    {
        auto add = page.navigationItem().rightBarButtonItem();
        EXPECT_TRUE(add && add->customView());
        if (!add || !add->customView())
            return nullptr;
        EXPECT_TRUE(ui::testing::tap(*add->customView()));
        settle();
        advance(kAnimationSeconds);
        auto picker
            = std::dynamic_pointer_cast<AuthorationManagerContactViewController>(navigation()->topViewController());
        if (picker)
            picker->listView()->layoutIfNeeded();
        return picker;
    }
    // Answers "确定选择吗？".
    void answer(bool ok)
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), "确定选择吗？");
        dialog->clickedButtonAtIndex(ok ? 0 : 1);
        settle();
        advance(kAnimationSeconds);
    }
    static void tick(AuthorationManagerContactViewController& picker, int row)
    {
        picker.selectedIndexPath(*picker.listView(), { 0, row });
    }
};

TEST_F(AuthorizationPickerTest, TickedParentsJoinWithEveryRightAndTheirPicture)
{
    service().reply(kClassFriendsPath, kClassFriends);
    auto page = openPage();
    auto picker = openPicker(*page);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "通讯录");
    EXPECT_EQ(picker->navigationItem().rightBarButtonItem(), nullptr);
    ASSERT_EQ(service().sent(kClassFriendsPath).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kClassFriendsPath)[0], "classId"), "301");
    // The parents stay in one section, in the order the service gave.
    ASSERT_EQ(picker->listView()->dataOfSectionCount(), 1);
    ASSERT_EQ(picker->listView()->dataOfSection(0)->listData()->getItemsCount(), 3u);
    const auto list = picker->listView()->frame();
    EXPECT_DOUBLE_EQ(list.size.height, picker->view()->bounds().height() - 48);
    EXPECT_EQ(picker->confirmButton()->frame(), (ui::Rect { 0, list.maxY(), picker->view()->bounds().width(), 48 }));
    EXPECT_EQ(picker->confirmButton()->title(ui::ControlState::Normal).value_or(""), "确定");

    tick(*picker, 0);
    tick(*picker, 1);
    tick(*picker, 2);
    tick(*picker, 2); // ticked off again
    ASSERT_TRUE(ui::testing::tap(*picker->confirmButton()));
    settle();
    answer(false);
    EXPECT_EQ(navigation()->topViewController(), picker) << "cancel stays in the picker";
    EXPECT_EQ(page->currentRows()->size(), 2u);

    ASSERT_TRUE(ui::testing::tap(*picker->confirmButton()));
    settle();
    answer(true);
    EXPECT_EQ(navigation()->topViewController(), page);
    // 李小雨妈妈 is listed already; 刘思琪妈妈 joins with all four rights.
    auto rows = page->currentRows();
    ASSERT_EQ(rows->size(), 3u);
    auto added = rows->getItem(2);
    EXPECT_EQ(added->getString("parentUserId"), "20003");
    EXPECT_EQ(added->getString("imgUrl"), "http://img/h3.jpg");
    for (const char* flag : { "newsFlag", "activityFlag", "noticeFlag", "taskFlag" })
        EXPECT_EQ(added->getInt(flag), 1) << flag;
    EXPECT_TRUE(service().sent(kSaveRightsPath).empty()) << "additions stay local until saved";
}

TEST_F(AuthorizationPickerTest, AnEmptyClassShowsTheRepliesMessageAndAddsNothing)
{
    service().reply(kClassFriendsPath, R"({"result":true,"message":"班级里还没有家长","items":[]})");
    auto page = openPage();
    auto picker = openPicker(*page);
    ASSERT_TRUE(picker);
    auto section = picker->listView()->dataOfSection(0);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->listData()->getItemsCount(), 0u);
    EXPECT_EQ(section->numberOfRows(), 1) << "the empty row";
    EXPECT_EQ(section->listData()->message(), "班级里还没有家长");

    ASSERT_TRUE(ui::testing::tap(*picker->confirmButton()));
    settle();
    answer(true);
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(page->currentRows()->size(), 2u);
}

TEST_F(AuthorizationManageTest, ConfirmedSaveSendsEveryRowAndReloads)
{
    auto page = openPage();
    row(*page, 0)->gridView()->toggle(3);
    service().reply(kSaveRightsPath, R"({"result":false,"message":"保存失败"})");

    ASSERT_TRUE(ui::testing::tap(*page->bottomButton()));
    settle();
    confirm(false);
    EXPECT_TRUE(service().sent(kSaveRightsPath).empty()) << "cancel sends nothing";

    ASSERT_TRUE(ui::testing::tap(*page->bottomButton()));
    settle();
    confirm(true);
    ASSERT_EQ(service().sent(kSaveRightsPath).size(), 1u);
    const auto save = service().sent(kSaveRightsPath)[0];
    EXPECT_EQ(ScriptedService::field(save, "classId"), "301");
    auto list = DataItemArray::fromJSONString(ScriptedService::field(save, "userList"));
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->getItem(0)->getInt("taskFlag"), 1);
    EXPECT_EQ(list->getItem(1)->getString("parentUserId"), "20002");
    EXPECT_EQ(testing_support::shownTip(), "保存失败");
    EXPECT_EQ(service().sent(kLoadRightsPath).size(), 1u) << "a failed save keeps the edited rows";
    EXPECT_EQ(record(*page, 0)->getInt("taskFlag"), 1);

    service().unscript(kSaveRightsPath);
    service().reply(kSaveRightsPath, R"({"result":true,"message":"授权成功"})");
    ASSERT_TRUE(ui::testing::tap(*page->bottomButton()));
    settle();
    confirm(true);
    settle();
    EXPECT_EQ(testing_support::shownTip(), "授权成功");
    EXPECT_EQ(service().sent(kLoadRightsPath).size(), 2u);
    EXPECT_EQ(record(*page, 0)->getInt("taskFlag"), 0) << "the rows are the server's again";
    advance(3);
}

TEST_F(AuthorizationManageTest, TilesAreSquaresOfAQuarterOfTheRow)
{
    EXPECT_EQ(AuthorizationManageGridCell::sizeForCell(), (ui::Size { 63, 63 }));
    EXPECT_TRUE(AuthorizationManageGridCell::pictureNamed("classring_notice_empowermanage_icon_selected"));
    EXPECT_FALSE(AuthorizationManageGridCell::pictureNamed("unknown"));
}

} // namespace
