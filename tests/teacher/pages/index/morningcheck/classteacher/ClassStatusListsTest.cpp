// The class status lists and their rows: one list a tab loaded on first
// choice, the row's variants by status, the late and leave-early marks and
// the reload after a saved mark.

#include "teacher/pages/index/morningcheck/classteacher/MorningCheckStatusCell.h"
#include "teacher/pages/index/morningcheck/classteacher/MorningCheckStatusViewController.h"
#include "teacher/pages/index/morningcheck/detail/medicine/MedicineListViewController.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kList = "mornexamina/getMornExaminaList";
constexpr const char* kTag = "mornexamina/updateMornInfoTag";

// Wraps row objects, already joined by commas, in a successful list reply. An empty string gives
// "items":[], a load that succeeds with no rows.
std::string rows(const std::string& items)
{
    return R"({"result":true,"items":[)" + items + "]}";
}

class ClassStatusListsTest : public testing_support::PageTest {
protected:
    // Signing in here puts the teacher's session in place before a test body opens a page.
    ClassStatusListsTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    // Opening the page loads its first tab at once, so a test scripts the kList reply before
    // calling this. The ids passed here, class 301 and school 2001, are the ones the list requests
    // are expected to carry.
    std::shared_ptr<MorningCheckStatusViewController> openLists()
    {
        auto page = openWith([] {
            return MorningCheckStatusViewController::openMorningCheckStatusViewController(
                shownPage(), "301", "一年级(1)班", "2001");
        });
        settle();
        return page;
    }
    // The row of the first section at `index`, scrolled into view.
    std::shared_ptr<MorningCheckStatusCell> rowAt(ListView& list, int index)
    {
        // A list has cells only for rows in or near view, so the row is scrolled to without
        // animation and laid out before it is asked for. The cast gives null when there is no cell
        // or the cell is of another type, which is why a caller may assert on the result.
        list.scrollToRowAtIndexPath({ 0, index }, ui::TableViewScrollPosition::Top, false);
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<MorningCheckStatusCell>(list.cellForRowAtIndexPath({ 0, index }));
    }
    // Gives a word, not a colour code: "red" for exactly the kMarked colour and "grey" for every
    // other one. A "grey" result therefore proves only that the mark is not set.
    static std::string hex(const ui::Color& colour)
    {
        return colour == *UIColorORV::fromString(std::string(MorningCheckStatusCell::kMarked)) ? "red" : "grey";
    }
};

TEST_F(ClassStatusListsTest, EachTabLoadsItsStatusOnceWhenFirstChosen)
{
    service().reply(kList, rows(""));
    auto page = openLists();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "一年级(1)班");
    auto sent = service().sent(kList);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "status"), "0");
    EXPECT_EQ(field(sent[0], "classId"), "301");
    EXPECT_EQ(field(sent[0], "schoolId"), "2001");
    EXPECT_EQ(field(sent[0], "pageNo"), "<none>");

    // The status each tab asks for, by tab index; the order is not numeric, so tab 1 asks for 3
    // and tab 5 for 1. The loop starts at tab 1 because opening the page has already loaded tab 0.
    const int expected[] = { 0, 3, 2, 5, 4, 1 };
    for (int tab = 1; tab < 6; ++tab) {
        page->listViewIndex(tab);
        settle();
        // One request from opening plus one for each tab chosen since: after tab 3 there are four.
        ASSERT_EQ(service().sent(kList).size(), std::size_t(tab + 1));
        EXPECT_EQ(field(service().sent(kList).back(), "status"), std::to_string(expected[tab]));
        for (int other = 0; other < 6; ++other) {
            // Only the tabs chosen so far have a list.
            ASSERT_EQ(page->listViewAt(other) != nullptr, other <= tab) << tab << " " << other;
            if (other <= tab)
                EXPECT_EQ(page->listViewAt(other)->isHidden(), other != tab) << tab << " " << other;
        }
    }
    // Tab 5 was loaded by the loop, so choosing it again only shows its list and the count stays
    // at six.
    page->listViewIndex(5);
    page->listViewIndex(9); // beyond the tabs: the healthy list
    settle();
    EXPECT_EQ(service().sent(kList).size(), 6u);
    EXPECT_FALSE(page->listViewAt(5)->isHidden());
    // Ten points under the tabs, and no taller than what is left below them.
    const auto frame = page->listViewAt(0)->frame();
    EXPECT_DOUBLE_EQ(frame.origin.y, 44 + 10);
    EXPECT_LE(frame.origin.y + frame.size.height, page->view()->bounds().size.height);

    // A pull to refresh reloads the list in view alone: one request more, with status 1, that of
    // tab 5.
    page->headerRereshing();
    settle();
    EXPECT_EQ(service().sent(kList).size(), 7u);
    EXPECT_EQ(field(service().sent(kList).back(), "status"), "1");
}

// The request takes no page number: a tab's one reply is the whole tab, even
// when its total says more, so the same request is never sent for a next page.
TEST_F(ClassStatusListsTest, ATabsOneReplyIsTheWholeTab)
{
    // The total of 40 against a single item is what would make a paged list expect a next page.
    service().reply(
        kList, R"({"result":true,"totalcount":40,"items":[{"studentId":"5001","studentName":"李小雨","status":0}]})");
    auto page = openLists();
    ASSERT_TRUE(page);
    auto section = page->listViewAt(0)->dataOfSection(0);
    ASSERT_EQ(section->listData()->getItemsCount(), 1u);
    EXPECT_FALSE(section->hasNextPage());
    EXPECT_EQ(service().sent(kList).size(), 1u);
}

TEST_F(ClassStatusListsTest, ARowShowsWhatItsStatusOffers)
{
    // `link` is the text of the row's reason link, empty where the status offers none; `marks`
    // tells whether the late and leave-early buttons are shown.
    struct Case {
        const char* status;
        const char* link;
        bool marks;
    };
    // Statuses 0 to 5 are those the tabs ask for; 6 belongs to no tab and must give a plain row
    // with neither link nor marks.
    const Case cases[] = { { "0", "", false }, { "1", "", true }, { "2", "给药申请", true }, { "3", "观察原因", true },
        { "4", "劝回理由", false }, { "5", "请假理由", false }, { "6", "", false } };
    std::string items;
    for (const auto& c : cases) {
        if (!items.empty())
            items += ",";
        // The status goes in as a bare number here, while other tests send it quoted, so the row
        // has to read both forms. For status 2 the child gets id 502 and the name 孩子2.
        items += std::string(R"({"studentId":"50)") + c.status + R"(","studentName":"孩子)" + c.status
            + R"(","status":)" + c.status + R"(,"admissionTimeStr":"08:01","leaveTimeStr":"","lateTag":"1",)"
            + R"("healthTags":["花生过敏","哮喘","按时服药"],"contacts":[{"name":"","phone":"13900005001","userId":"20001"}]})";
    }
    service().reply(kList, rows(items));
    auto page = openLists();
    auto& list = *page->listViewAt(0);
    ASSERT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].status);
        auto shown = rowAt(list, int(i));
        ASSERT_TRUE(shown);
        auto& row = *shown;
        EXPECT_EQ(row.name()->text(), std::string("孩子") + cases[i].status);
        EXPECT_EQ(row.admissionTime()->text(), "08:01");
        EXPECT_EQ(row.commonReason()->text(), cases[i].link);
        EXPECT_EQ(row.arriveLate()->isHidden(), !cases[i].marks);
        EXPECT_EQ(row.leaveEarly()->isHidden(), !cases[i].marks);
        // The reply sets lateTag to 1 and has no leaveEarlyTag: a missing tag counts as not
        // marked. The colours are set even on rows that hide the buttons.
        EXPECT_EQ(hex(row.arriveLate()->backgroundColor()), "red");
        EXPECT_EQ(hex(row.leaveEarly()->backgroundColor()), "grey");
        // Each tag is followed by a space, the last one too.
        EXPECT_EQ(row.healthTag()->text(), "花生过敏 哮喘 按时服药 ");
        // A contact with an empty name gets the general caption. With one contact in the reply,
        // the second set of views stays hidden.
        EXPECT_EQ(row.contactInfo1()->text(), "联系人");
        EXPECT_FALSE(row.phoneImageView1()->isHidden());
        EXPECT_TRUE(row.contactInfo2()->isHidden());
        EXPECT_TRUE(row.chatImageView2()->isHidden());
        // The reply has neither a remark nor a leave reason, and both read as "无" rather than as
        // empty text.
        EXPECT_EQ(row.remark(), "无");
        EXPECT_EQ(row.leaveContent(), "无");
    }
    // Rebinding a reused row never adds a second pair of marks.
    list.reloadData();
    // Row 1 has status 1, which shows the marks, so a second late button left by the rebinding
    // would be counted here.
    auto again = rowAt(list, 1);
    EXPECT_EQ(
        ui::testing::findAll<ui::Button>(*again, [](ui::Button& b) { return b.currentTitle() == "迟到"; }).size(), 1u);
}

TEST_F(ClassStatusListsTest, ReasonLinksShowTheirTextOrOpenTheMedicineList)
{
    // One row for each thing a link can do: an empty leave reason shows "无", a remark shows its
    // own text, and status 2 opens a page.
    service().reply(kList,
        rows(R"({"studentId":"5001","studentName":"李小雨","status":"5","leaveContent":""},)"
             R"({"studentId":"5002","studentName":"张子墨","status":"4","remark":"感冒症状严重"},)"
             R"({"studentId":"5003","studentName":"刘欣怡","status":"2"})"));
    auto page = openLists();
    auto& list = *page->listViewAt(0);
    ASSERT_TRUE(ui::testing::tap(*rowAt(list, 0)->commonReason()));
    EXPECT_EQ(testing_support::shownTip(), "无");
    ASSERT_TRUE(ui::testing::tap(*rowAt(list, 1)->commonReason()));
    EXPECT_EQ(testing_support::shownTip(), "感冒症状严重");
    service().reply("mornexamina/getMedicineList", rows(""));
    ASSERT_TRUE(ui::testing::tap(*rowAt(list, 2)->commonReason()));
    settle();
    advance(kAnimationSeconds);
    auto medicine = std::dynamic_pointer_cast<MedicineListViewController>(navigation()->topViewController());
    ASSERT_TRUE(medicine);
    // The medicine list opens read-only from here and is handed the record of the row tapped, the
    // third one.
    EXPECT_TRUE(medicine->readonly());
    EXPECT_EQ(medicine->detail()->getString("studentId"), "5003");
    advance(3);
}

TEST_F(ClassStatusListsTest, AConfirmedMarkIsSavedAndTheListsReloadWhenShownAgain)
{
    // The late mark starts out set, so confirming a tap on it clears it.
    service().reply(kList, rows(R"({"studentId":"5001","studentName":"李小雨","status":1,"lateTag":"1"})"));
    service().reply(kTag, R"({"result":true,"message":"保存成功"})");
    auto page = openLists();
    auto row = rowAt(*page->listViewAt(0), 0);

    ASSERT_TRUE(ui::testing::tap(*row->arriveLate()));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "确认信息");
    confirm->clickedButtonAtIndex(1); // cancel
    EXPECT_TRUE(service().sent(kTag).empty());

    ASSERT_TRUE(ui::testing::tap(*row->arriveLate()));
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    auto record = page->listViewAt(0)->dataOfSection(0)->getItem(0);
    // Read before settle(), so the record has changed from 1 to 0 without waiting for the
    // service's reply.
    EXPECT_EQ(record->getString("lateTag"), "0");
    settle();
    auto sent = service().sent(kTag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "studentIds"), "5001");
    // `tag` says which mark is meant, 1 for late and 2 for leaving early, and `type` carries its
    // new value. Clearing the late mark sends 1 and 0; setting the leave-early mark further down
    // sends 2 and 1.
    EXPECT_EQ(field(sent[0], "tag"), "1");
    EXPECT_EQ(field(sent[0], "type"), "0");
    EXPECT_EQ(field(sent[0], "classId"), "<none>");
    EXPECT_EQ(field(sent[0], "schoolId"), "<none>");
    // A saved mark only raises this flag; the reload waits until the page is shown again.
    EXPECT_TRUE(page->needRefreshListView());
    EXPECT_EQ(service().sent(kList).size(), 1u); // not at once

    ASSERT_TRUE(ui::testing::tap(*row->leaveEarly()));
    EXPECT_EQ(UIConfirmView::currentConfirm()->message(), "确认信息？");
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    settle();
    EXPECT_EQ(field(service().sent(kTag).back(), "tag"), "2");
    EXPECT_EQ(field(service().sent(kTag).back(), "type"), "1");

    page->listViewIndex(2); // a second list exists when the page comes back
    settle();
    // Another page has to cover this one, since it is the return from it that triggers the reload.
    auto other = BaseViewController::showBaseViewController<BaseViewController>(shownPage());
    settle();
    advance(kAnimationSeconds);
    // Counted after tab 2 made its own first request, so the two requests that follow are reloads
    // alone: one for each list that exists, tabs 0 and 2.
    const auto before = service().sent(kList).size();
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(service().sent(kList).size(), before + 2);
    EXPECT_FALSE(page->needRefreshListView());
    advance(3);
}

TEST_F(ClassStatusListsTest, ARefusedMarkIsPutBackAndSaysWhy)
{
    service().reply(kList, rows(R"({"studentId":"5001","studentName":"李小雨","status":"3","leaveEarlyTag":"0"})"));
    service().reply(kTag, R"({"result":false,"hasError":true,"message":"已过修改时间"})");
    auto page = openLists();
    auto row = rowAt(*page->listViewAt(0), 0);
    ASSERT_TRUE(ui::testing::tap(*row->leaveEarly()));
    UIConfirmView::currentConfirm()->clickedButtonAtIndex(0);
    auto record = page->listViewAt(0)->dataOfSection(0)->getItem(0);
    EXPECT_EQ(record->getString("leaveEarlyTag"), "1"); // shown before the reply
    settle();
    // The refusal puts the old value back into the same record, which went from 0 to 1 and is now
    // 0 again.
    EXPECT_EQ(record->getString("leaveEarlyTag"), "0");
    EXPECT_EQ(testing_support::shownTip(), "已过修改时间");
    // Nothing was saved, so coming back to the page later has no reason to reload.
    EXPECT_FALSE(page->needRefreshListView());
    // The row is fetched anew, so the colour checked is that of the cell the list shows now.
    EXPECT_EQ(hex(rowAt(*page->listViewAt(0), 0)->leaveEarly()->backgroundColor()), "grey");
    advance(3);
}

TEST_F(ClassStatusListsTest, AFailedLoadShowsTheErrorRowAndATapLoadsAgain)
{
    service().reply(kList, R"({"result":false,"hasError":true,"message":"班级信息有误"})");
    auto page = openLists();
    auto section = page->listViewAt(0)->dataOfSection(0);
    EXPECT_FALSE(section->isLoadDataOK());
    // The refusal is withdrawn before the good reply is scripted, so the second load is answered
    // with the row.
    service().unscript(kList);
    service().reply(kList, rows(R"({"studentId":"5001","studentName":"李小雨","status":0})"));
    // After a failed load the error row stands at row 0. Its selection is called directly here,
    // and it sends the list request a second time.
    page->listViewAt(0)->didSelectRowAtIndexPath(*page->listViewAt(0), { 0, 0 });
    settle();
    EXPECT_EQ(service().sent(kList).size(), 2u);
    // `section` was taken before the second load; the reload fills that same object instead of
    // replacing it.
    EXPECT_EQ(section->listData()->getItemsCount(), 1u);
}

} // namespace
