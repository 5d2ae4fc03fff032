// A class circle post through the real stack: the class teacher opens the
// class group from the home grid and posts a text with two pictures, which
// heads the circle; the headmaster opens the same class's circle from his
// home grid, praises the post and comments on it; the teacher's next poll
// shows the new interactions, and the post opened from them shows both.
// Each person works on a navigation of their own, as on their own phone.
// Then the publishing rights: a toggle and a parent picked from the class
// are saved and come back from the service.

#include "teacher/pages/classgroup/AuthorizationManage/AuthorationManagerContactViewController.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageGridView.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageListCell.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageViewController.h"
#include "teacher/pages/classgroup/CircleCommentList.h"
#include "teacher/pages/classgroup/CircleCommentView.h"
#include "teacher/pages/classgroup/CircleMessageCell.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/InteractiveView.h"
#include "teacher/pages/classgroup/MessageImageView.h"
#include "teacher/pages/classgroup/NewMessage/CircleMessageDetailViewController.h"
#include "teacher/pages/classgroup/NewMessage/NewMessageViewController.h"
#include "teacher/pages/classgroup/PraiseGridView.h"
#include "teacher/pages/classgroup/SendMessage/SendPhotoViewController.h"
#include "teacher/pages/classgroup/headmaster/HeadMasterCircleViewController.h"
#include "teacher/pages/classgroup/headmaster/HomeHeaderMasterViewController.h"
#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"

#include "shared/pages/media/MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BottomCommentView.h"
#include "shared/view/FullScreenCommentView.h"

#include "platform/os/WorkQueue.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <map>

namespace {

namespace uit = ui::testing;
using namespace testing_support::demo;

// Typed into the posting page and later compared with the first row of the circle, so the text
// also serves to recognise the new post after the reload.
constexpr const char* kPostText = "今天的美术课，孩子们画了自己心中的冬天。";
constexpr const char* kCommentText = "画得真有想象力，辛苦王老师！";

class ClassCircleFlowTest : public testing_support::PageTest {
protected:
    ClassCircleFlowTest() { useStandin(); }

    // The signed-in person's home grid, its tile tapped.
    std::shared_ptr<ui::NavigationController> openHome()
    {
        // Needs a completed sign-in and tileTitle_ already set. The navigation is fetched on each
        // call because a sign-in starts a fresh shell. A caller that wants to return to this
        // person's pages later must keep the returned pointer.
        auto nav = navigation();
        auto home = std::dynamic_pointer_cast<IndexViewController>(nav->viewControllers().front());
        EXPECT_TRUE(home) << "the first tab is the home grid";
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by EXPECT and the null page is kept from being dereferenced by hand. The caller
        // then fails at its own waitForTop check.
        if (!home)
            return nav;
        nav->popToRootViewController(false);
        // The tile is looked up only after the grid's load has succeeded and a layout has run,
        // since the search goes through cells that exist in the view tree.
        EXPECT_TRUE(waitFor([&] { return home->lastLoadDataSuccess(); }));
        window()->layoutIfNeeded();
        const std::string title = tileTitle_;
        auto tile = uit::find<IndexGridCell>(
            *home->gridView(), [title](IndexGridCell& cell) { return cell.titleLabel().text() == title; });
        EXPECT_TRUE(tile) << "no tile " << tileTitle_;
        if (tile)
            EXPECT_TRUE(uit::tap(*tile));
        // Lets queued work run, then moves time past the push animation so that the opened page is
        // in place before the caller looks for it.
        settle();
        advance(kAnimationSeconds);
        return nav;
    }
    template <class T> std::shared_ptr<T> waitForTop(ui::NavigationController& nav)
    {
        // The cast is repeated at each poll, so a page of another type on top leaves the pointer
        // null. The result of waitFor can be ignored: on a timeout the caller gets null and must
        // assert on it.
        std::shared_ptr<T> page;
        waitFor([&] {
            page = std::dynamic_pointer_cast<T>(nav.topViewController());
            return page != nullptr;
        });
        return page;
    }
    static bool loaded(const std::shared_ptr<ListView>& list)
    {
        // A missing list or section counts as not loaded, which lets this be polled while a page
        // is still building its list.
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->sectionStatus() == SectionDataStatusLoaded;
    }
    static DataItemPtr firstPost(const std::shared_ptr<ListView>& list)
    {
        // Gives null for a missing list, a missing section or an empty one, so a wait can poll it
        // without reading item 0 out of range.
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->listData()->getItemsCount() > 0 ? section->listData()->getItem(0) : nullptr;
    }
    std::shared_ptr<CircleMessageCell> firstCell(ListView& list)
    {
        // Layout comes first so that the row reflects the current data when it is asked for. The
        // result is null when row 0 is not a CircleMessageCell.
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<CircleMessageCell>(list.cellForRowAtIndexPath({ 0, 0 }));
    }

    // Title of the tile openHome taps. Set it before each call, because the teacher's and the
    // headmaster's grids use different titles for the way in.
    std::string tileTitle_;
};

// The steps depend on each other: classId and postId, read on the teacher's pages, identify the
// same class and post on the headmaster's pages and again in her list of interactions. An early
// failure therefore stops the test through ASSERT.
TEST_F(ClassCircleFlowTest, ATeachersPostGetsTheHeadmastersPraiseAndCommentAndHerNextPollShowsBoth)
{
    // 王老师 opens the class group of 一年级(1)班 from her home grid.
    ASSERT_TRUE(signIn(kTeacherWangPhone));
    tileTitle_ = "班级群";
    auto teacher = openHome();
    auto circle = waitForTop<ClassGroupTeacherHomePage>(*teacher);
    ASSERT_TRUE(circle);
    ASSERT_TRUE(waitFor([&] { return loaded(circle->listView()); }));
    // Copied while the teacher's session is current. It picks the class for the headmaster and is
    // put back by hand when she signs in again.
    const std::string classId = UserInfo::classId();
    ASSERT_EQ(classId, "301");

    // The camera button, "照片", two pictures and a text.
    auto camera = circle->navigationItem().rightBarButtonItem();
    // The button's custom view receives the tap, so both the item and that view must exist before
    // they are dereferenced.
    ASSERT_TRUE(camera && camera->customView());
    ASSERT_TRUE(uit::tap(*camera->customView()));
    settle();
    // The sheet is searched for in the window rather than in the page, because it is presented
    // over the page.
    auto sheet = uit::find<ui::ActionSheet>(*window());
    ASSERT_TRUE(sheet);
    auto photos = uit::find<ui::Button>(*sheet, "照片");
    ASSERT_TRUE(photos);
    ASSERT_TRUE(uit::tap(*photos));
    settle();
    advance(kAnimationSeconds);
    auto posting = waitForTop<SendPhotoViewController>(*teacher);
    ASSERT_TRUE(posting);
    // Pictures go straight into the grid's item array instead of through a picker. The last
    // argument is 20 and then 21, so the two scenes are not requested with identical arguments.
    // The grid is shown once both are in.
    for (int i = 0; i < 2; ++i)
        posting->mediaView()->mediaItems()->addItem(MediaItem::withPicture(media_testing::scene(640, 480, 20 + i)));
    posting->mediaView()->show();
    ASSERT_TRUE(uit::typeText(*posting->textView(), kPostText));
    auto send = posting->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(send && send->customView());
    ASSERT_TRUE(uit::tap(*send->customView()));

    // The page closes and the post heads the circle, with its two pictures.
    ASSERT_TRUE(waitFor([&] { return teacher->topViewController() == circle; }));
    // The loaded state alone would not do: the circle was already loaded before the post was sent,
    // so the old first row could end the wait at once. Matching the content ties it to the new
    // post.
    ASSERT_TRUE(waitFor([&] {
        auto first = firstPost(circle->listView());
        return loaded(circle->listView()) && first && first->getString("content") == kPostText;
    }));
    auto mine = firstPost(circle->listView());
    // This id links the remaining checks: the headmaster must see it in his list, and both
    // interactions must point to it.
    const std::string postId = mine->getString("id");
    ASSERT_FALSE(postId.empty());
    EXPECT_EQ(mine->getString("userId"), "10002");
    EXPECT_EQ(mine->getInt("type"), CircleMessageCell::kTypePictures);
    ASSERT_TRUE(mine->getDataItemArray("pic"));
    EXPECT_EQ(mine->getDataItemArray("pic")->size(), 2u);
    auto cell = firstCell(*circle->listView());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->content()->text(), kPostText);
    EXPECT_FALSE(cell->imageView()->isHidden());
    EXPECT_FALSE(cell->deleteMessageButton()->isHidden()) << "her own post";
    // With no praise or comment yet the area must take no room. Either a hidden view or one with a
    // height below 1 is accepted.
    EXPECT_TRUE(cell->commentView()->isHidden() || cell->commentView()->frame().size.height < 1);

    // 林校长 opens the circle of the same class from his home grid.
    ASSERT_TRUE(signIn(kHeadmasterPhone));
    tileTitle_ = "班级圈";
    auto headmaster = openHome();
    auto picker = waitForTop<HeadMasterCircleViewController>(*headmaster);
    ASSERT_TRUE(picker);
    // The class is chosen by handing the page a record with id and name, not by tapping a row. The
    // id is the teacher's, so both people look at the same circle.
    picker->selectItem(DataItem::fromDictionary({ { "id", classId }, { "name", "一年级(1)班" } }));
    settle();
    advance(kAnimationSeconds);
    auto classView = waitForTop<HomeHeaderMasterViewController>(*headmaster);
    ASSERT_TRUE(classView);
    ASSERT_TRUE(waitFor([&] { return loaded(classView->listView()); }));
    // The same record object is polled below for the praise and for the comment. Those waits rely
    // on the page updating this record in place; if the page swapped in a new record, they would
    // time out.
    auto seen = firstPost(classView->listView());
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->getString("id"), postId);

    // He praises it, then comments on it.
    auto his = firstCell(*classView->listView());
    ASSERT_TRUE(his);
    EXPECT_TRUE(his->deleteMessageButton()->isHidden()) << "not his post";
    // Tapping the mark area brings up the interactive bar, and only then can its praise area be
    // tapped.
    ASSERT_TRUE(uit::tap(*his->markArea()));
    ASSERT_TRUE(uit::tap(*his->interactiveBar()->praiseArea()));
    ASSERT_TRUE(waitFor([&] { return CircleMessageCell::isPraisedBy(*seen, "10001"); }));
    // The cell is fetched again after the praise instead of using the earlier pointer, and the bar
    // is opened afresh for the comment.
    his = firstCell(*classView->listView());
    ASSERT_TRUE(uit::tap(*his->markArea()));
    ASSERT_TRUE(uit::tap(*his->interactiveBar()->commentArea()));
    // The comment input covers the whole screen, so it is found from the window and not from the
    // cell or the list.
    auto input = uit::find<FullScreenCommentView>(*window());
    ASSERT_TRUE(input);
    ASSERT_TRUE(uit::typeText(*input->commentView()->commentInputBox(), kCommentText));
    ASSERT_TRUE(uit::tap(*input->commentView()->sendButton()));
    ASSERT_TRUE(waitFor([&] {
        auto comments = seen->getDataItemArray("comments");
        return comments && comments->size() == 1;
    }));
    his = firstCell(*classView->listView());
    ASSERT_TRUE(his);
    EXPECT_FALSE(his->commentView()->praiseView()->isHidden());
    EXPECT_EQ(his->commentView()->commentList()->dataOfSection(0)->listData()->getItemsCount(), 1u);
    // The condition is never true, so this simply lets the full 2 seconds pass.
    waitFor([] { return false; }, 2.0); // the tips hide themselves

    // Back on 王老师's phone: her next poll says there are two new interactions.
    // One window stands in for both phones: her stack, as she left it, takes
    // the window again in place of the shell the sign-in started afresh.
    ASSERT_TRUE(signIn(kTeacherWangPhone));
    // No tile is tapped this time, so the class she was in has to be restored explicitly.
    UserInfo::setClassId(classId);
    shell()->dismissViewController(false);
    settle();
    window()->setRootViewController(teacher);
    window()->layoutIfNeeded();
    // Moves time on by exactly one poll interval, so that her page's next poll falls due without a
    // real wait.
    advance(ClassGroupHomePage::kPollInterval);
    // One praise and one comment make two interactions. The label is checked for null first, as
    // the wait may start before there is one.
    ASSERT_TRUE(waitFor([&] { return circle->tipsLabel() && circle->tipsLabel()->text() == "2条新消息"; }));
    EXPECT_DOUBLE_EQ(circle->tableHeader()->frame().size.height, circle->newTipsHeight());

    // The tip lists them; the post opened from them shows the praise and the comment.
    ASSERT_TRUE(uit::tap(*circle->tipsView()));
    settle();
    advance(kAnimationSeconds);
    auto news = waitForTop<NewMessageViewController>(*teacher);
    ASSERT_TRUE(news);
    ASSERT_TRUE(waitFor([&] { return loaded(news->listView()); }));
    auto rows = news->listView()->dataOfSection(0)->listData();
    ASSERT_EQ(rows->getItemsCount(), 2u);
    // The praise and the comment are separate rows, yet both must carry the id of the one post in
    // msgId.
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
        EXPECT_EQ(rows->getItem(i)->getString("msgId"), postId);
    // Either row would lead to the same post, so the first is selected directly.
    news->selectedIndexPath(*news->listView(), { 0, 0 });
    settle();
    advance(kAnimationSeconds);
    auto detail = waitForTop<CircleMessageDetailViewController>(*teacher);
    ASSERT_TRUE(detail);
    // Waits for an actual record and not just for a loaded section, because the checks below read
    // it straight away.
    ASSERT_TRUE(waitFor([&] { return firstPost(detail->listView()) != nullptr; }));
    auto shown = firstPost(detail->listView());
    EXPECT_EQ(shown->getString("id"), postId);
    // This record was loaded by the teacher's own page, so the praise and comment found in it have
    // come back through the service and not from the headmaster's copy.
    EXPECT_TRUE(CircleMessageCell::isPraisedBy(*shown, "10001"));
    auto comments = shown->getDataItemArray("comments");
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->size(), 1u);
    EXPECT_EQ(comments->getItem(0)->getString("content"), kCommentText);
    EXPECT_EQ(comments->getItem(0)->getString("nickName"), "林校长");
    auto detailCell = firstCell(*detail->listView());
    ASSERT_TRUE(detailCell);
    EXPECT_FALSE(detailCell->commentView()->praiseView()->isHidden());
    EXPECT_EQ(detailCell->commentView()->commentList()->dataOfSection(0)->listData()->getItemsCount(), 1u);

    // Seen once: the tip closed when she opened them and the next poll brings it back no more.
    teacher->popToViewController(circle.get(), false);
    settle();
    advance(ClassGroupHomePage::kPollInterval);
    settle();
    EXPECT_DOUBLE_EQ(circle->tableHeader()->frame().size.height, circle->normalHeight());
    circle->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
}

// Changes an existing row and adds a new one before a single save, then checks both in the
// reloaded list. The row count goes from 3 to 4 along the way.
TEST_F(ClassCircleFlowTest, RightsToggledAndAParentPickedAreSavedAndComeBackFromTheService)
{
    ASSERT_TRUE(signIn(kTeacherWangPhone));
    tileTitle_ = "班级群";
    auto teacher = openHome();
    auto circle = waitForTop<ClassGroupTeacherHomePage>(*teacher);
    ASSERT_TRUE(circle);
    auto icon = uit::findByTag(*circle->tableHeader(), 7);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(uit::tap(*icon));
    settle();
    advance(kAnimationSeconds);
    auto rights = waitForTop<AuthorizationManageViewController>(*teacher);
    ASSERT_TRUE(rights);
    // Three saved rows are the starting point; the counts of 4 further down rest on it.
    ASSERT_TRUE(waitFor([&] { return rights->listItems() && rights->listItems()->size() == 3; }));
    rights->listView()->layoutIfNeeded();

    // 李小雨妈妈 may now publish notices too.
    auto first
        = std::dynamic_pointer_cast<AuthorizationManageListCell>(rights->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    // The id and the old flag are copied before the toggle, since afterwards the row must be found
    // by id and compared with the value it had.
    const std::string toggled = first->detail()->getString("parentUserId");
    const int noticeBefore = first->detail()->getInt("noticeFlag");
    // Index 2 is the notice right; the check on noticeFlag after the reload depends on that
    // position.
    first->gridView()->toggle(2);

    // "添加": 陈浩然爸爸 of the class, ticked and confirmed.
    auto add = rights->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(add && add->customView());
    ASSERT_TRUE(uit::tap(*add->customView()));
    settle();
    advance(kAnimationSeconds);
    auto picker = waitForTop<AuthorationManagerContactViewController>(*teacher);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return loaded(picker->listView()); }));
    auto friends = picker->listView()->dataOfSection(0)->listData();
    // The parent is searched for by user id, so the test does not depend on the order of the
    // contacts. A row still at -1 means he is not listed, and the assertion stops before it is
    // used as an index.
    int row = -1;
    for (std::size_t i = 0; i < friends->getItemsCount(); ++i) {
        if (friends->getItem(i)->getString("friendUserId") == "20005")
            row = int(i);
    }
    ASSERT_GE(row, 0);
    picker->selectedIndexPath(*picker->listView(), { 0, row });
    ASSERT_TRUE(uit::tap(*picker->confirmButton()));
    settle();
    // Confirming the selection raises a dialog first. Its button 0 accepts, and only then does the
    // picker close and return to the rights page.
    auto dialog = UIConfirmView::currentConfirm();
    ASSERT_TRUE(dialog);
    dialog->clickedButtonAtIndex(0);
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(teacher->topViewController(), rights);
    // The three loaded rows plus the picked parent, checked before the save is confirmed.
    ASSERT_EQ(rights->currentRows()->size(), 4u);

    // "确认授权": saved, then loaded again from the service.
    ASSERT_TRUE(uit::tap(*rights->bottomButton()));
    settle();
    // A second dialog, raised by the bottom button. The pointer has to be fetched again because
    // the earlier one belongs to the picker's dialog.
    dialog = UIConfirmView::currentConfirm();
    ASSERT_TRUE(dialog);
    dialog->clickedButtonAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return rights->listItems() && rights->listItems()->size() == 4; }));
    // Keyed by parent id because the order of the reloaded rows is not assumed.
    std::map<std::string, DataItemPtr> byParent;
    for (std::size_t i = 0; i < rights->listItems()->size(); ++i)
        byParent[rights->listItems()->getItem(i)->getString("parentUserId")] = rights->listItems()->getItem(i);
    // Checked before the map is indexed: operator[] would insert a null record for a missing
    // parent, and the next line would dereference it.
    ASSERT_TRUE(byParent.count(toggled));
    // The flag must be the opposite of what it was: 0 becomes 1, and 1 becomes 0.
    EXPECT_EQ(byParent[toggled]->getInt("noticeFlag"), noticeBefore ? 0 : 1);
    ASSERT_TRUE(byParent.count("20005"));
    // Nothing was toggled for the new parent, so all four rights must be on by default.
    for (const char* flag : { "newsFlag", "activityFlag", "noticeFlag", "taskFlag" })
        EXPECT_EQ(byParent["20005"]->getInt(flag), 1) << flag;
    EXPECT_EQ(byParent["20005"]->getString("nickName"), "陈浩然爸爸");
    waitFor([] { return false; }, 2.0); // the tips hide themselves
}

} // namespace
