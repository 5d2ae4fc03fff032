// The class side of a morning through the real stack: the health worker
// checks three children of 一年级(1)班 at the gate; their class teacher opens
// the morning check from the home grid, picks the class, sees the children
// under their statuses and moves one more to "请假"; the headmaster then sees
// the same counts in the grade's pie.

#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/ClassTeacherCheckViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/TeacherCheckCell.h"
#include "teacher/pages/index/morningcheck/classteacher/TeacherCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/CheckGirdViewCell.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/CheckGridView.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridCell.h"
#include "teacher/pages/index/morningcheck/classteacher/gridView/TeacherCheckGridView.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/HeadMasterListCell.h"
#include "teacher/pages/index/morningcheck/healthCare/HeadmasterMorningCheck.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PieLayer.h"
#include "shared/api/Apimorncheck.h"
#include "shared/pages/childrenselector/MultiLayerCollectionView.h"
#include "shared/view/PieView.h"

#include "platform/ui/Window.h"
#include "support/CodeFrames.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <algorithm>

namespace {

class ClassMorningFlowTest : public testing_support::PageTest {
protected:
    ClassMorningFlowTest()
    {
        useStandin();
        camera = std::make_shared<media::FrameSourceCamera>(
            std::vector<ui::ImagePtr> { testing_support::frameWithCodes(1280, 720, {}) }, 3600);
        media::Camera::setFactory([this] { return camera; });
    }
    ~ClassMorningFlowTest() override { media::Camera::setFactory({}); }

    // The signed-in user's home grid, its morning-check tile tapped.
    std::shared_ptr<ui::NavigationController> openMorningCheckFromHome()
    {
        auto nav = navigation();
        auto home = std::dynamic_pointer_cast<IndexViewController>(nav->viewControllers().front());
        EXPECT_TRUE(home) << "the first tab is the home grid";
        if (!home)
            return nav;
        nav->popToRootViewController(false);
        EXPECT_TRUE(waitFor([&] { return home->lastLoadDataSuccess(); }));
        window()->layoutIfNeeded();
        auto tile = ui::testing::find<IndexGridCell>(
            *home->gridView(), [](IndexGridCell& cell) { return cell.titleLabel().text() == "晨检"; });
        EXPECT_TRUE(tile);
        if (tile)
            EXPECT_TRUE(ui::testing::tap(*tile));
        settle();
        advance(kAnimationSeconds);
        return nav;
    }
    template <class T> std::shared_ptr<T> waitForTop(ui::NavigationController& nav)
    {
        std::shared_ptr<T> page;
        waitFor(
            [&] {
                os::WorkQueue::global()->waitUntilIdle();
                page = std::dynamic_pointer_cast<T>(nav.topViewController());
                return page != nullptr;
            },
            3);
        return page;
    }
    static std::vector<std::string> ids(const DataItemArrayPtr& group)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; group && i < group->size(); ++i)
            out.push_back(group->getItem(i)->getString("studentId"));
        return out;
    }

    std::shared_ptr<media::FrameSourceCamera> camera;
};

TEST_F(ClassMorningFlowTest, TheBoardAndTheStatisticsShowTheGatesChecks)
{
    // At the gate: two children healthy by the countdown, one observed.
    ASSERT_TRUE(signIn(testing_support::demo::kNursePhone));
    auto gate = openMorningCheckFromHome();
    auto scanner = waitForTop<MorningCheckViewController>(*gate);
    ASSERT_TRUE(scanner);
    for (const char* code : { "QM-CHILD-5001", "QM-CHILD-5002", "QM-CHILD-5004" }) {
        SCOPED_TRACE(code);
        camera->pushFrame(testing_support::frameWithCodes(1280, 720, { { code, media::CodeType::QR, 520, 240, 240 } }));
        auto check = waitForTop<MorningCheckDetailViewController>(*gate);
        ASSERT_TRUE(check);
        if (std::string(code) == "QM-CHILD-5002") {
            check->onRemind();
            check->onFeelDown();
        }
        ASSERT_TRUE(waitFor([&] { return gate->topViewController() == scanner; }, 8));
        advance(kAnimationSeconds);
    }

    // The class teacher of 一年级(1)班 picks the class and sees the board.
    ASSERT_TRUE(signIn(testing_support::demo::kTeacherWangPhone));
    auto nav = openMorningCheckFromHome();
    auto picker = waitForTop<ClassTeacherCheckViewController>(*nav);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->classItems() && picker->classItems()->size() > 0; }));
    window()->layoutIfNeeded();
    auto& classes = *picker->classCollectionView();
    classes.layoutIfNeeded();
    auto classTile = classes.cellForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(classTile);
    // The grid's tap callback, as a tap on the tile delivers it.
    picker->didSelectItemAtIndexPath(classes, { 0, 0 });
    settle();
    advance(kAnimationSeconds);
    auto board = waitForTop<TeacherCheckDetailViewController>(*nav);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->classNameText(), "一年级(1)班");
    ASSERT_TRUE(waitFor([&] { return board->listView()->dataOfSectionCount() == 3; }));
    EXPECT_EQ(ids(board->itemArray(0)), (std::vector<std::string> { "5003", "5005" }));
    EXPECT_EQ(ids(board->itemArray(1)), (std::vector<std::string> { "5001", "5004" }));
    EXPECT_EQ(ids(board->itemArray(3)), (std::vector<std::string> { "5002" }));
    EXPECT_NE(board->stripLabel()->text().find("健康:2人"), std::string::npos) << board->stripLabel()->text();
    EXPECT_NE(board->stripLabel()->text().find("观察:1人"), std::string::npos);

    // 刘欣怡 is on leave today: her name, then "请假", then the submit button.
    board->listView()->layoutIfNeeded();
    auto child = ui::testing::find<TeacherCheckGridCell>(*board->listView(),
        [](TeacherCheckGridCell& cell) { return cell.record() && cell.record()->getString("studentId") == "5003"; });
    ASSERT_TRUE(child);
    ASSERT_TRUE(ui::testing::tap(*child->button()));
    board->gridView()->layoutIfNeeded();
    auto leave = ui::testing::find<CheckGirdViewCell>(
        *board->gridView(), [](CheckGirdViewCell& cell) { return cell.label()->text() == "请假"; });
    ASSERT_TRUE(leave);
    ASSERT_TRUE(ui::testing::tap(*leave));
    EXPECT_EQ(ids(board->itemArray(5)), (std::vector<std::string> { "5003" }));
    ASSERT_TRUE(ui::testing::tap(*board->submitButton()));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    confirm->clickedButtonAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return board->itemArray(0)->size() == 1 && board->itemArray(5)->size() == 1; }));
    EXPECT_NE(board->stripLabel()->text().find("请假:1人"), std::string::npos) << board->stripLabel()->text();
    advance(3);

    // The headmaster sees the grade's pie: nine children, five not arrived
    // (4 of 一年级(2)班 and 杨梓涵), two healthy, one observed, one on leave.
    ASSERT_TRUE(signIn(testing_support::demo::kHeadmasterPhone));
    auto school = openMorningCheckFromHome();
    auto stats = waitForTop<HeadmasterMorningCheck>(*school);
    ASSERT_TRUE(stats);
    ASSERT_TRUE(waitFor([&] { return !stats->listArray().empty(); }));
    auto& list = *stats->listArray()[0];
    list.layoutIfNeeded();
    auto chart = std::dynamic_pointer_cast<HeadMasterListCell>(list.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->titleLabel()->text(), "晨检统计");
    std::vector<std::string> titles;
    for (const auto& slice : chart->pieView()->pieLayer().slices())
        titles.push_back(slice.title);
    EXPECT_EQ(titles, (std::vector<std::string> { "未到56%", "健康22%", "观察11%", "请假11%" }));
    EXPECT_EQ(chart->legendTexts().at(1), "健康22%");
    advance(3);
}

} // namespace
