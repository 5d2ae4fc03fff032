// The morning at the gate through the real stack: the health worker signs in,
// opens the morning check from the home grid, the camera shows three
// children's cards in turn, each check page counts down and records the
// child, and the overview and the service hold the three checks.

#include "teacher/pages/home/IndexGridCell.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckOutbox.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckController.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckGirdView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/api/Apimorncheck.h"

#include "platform/ui/Window.h"
#include "support/CodeFrames.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

class MorningCheckFlowTest : public testing_support::PageTest {
protected:
    MorningCheckFlowTest()
    {
        useStandin();
        camera = std::make_shared<media::FrameSourceCamera>(
            std::vector<ui::ImagePtr> { testing_support::frameWithCodes(1280, 720, {}) }, 3600);
        media::Camera::setFactory([this] { return camera; });
    }
    ~MorningCheckFlowTest() override { media::Camera::setFactory({}); }

    std::shared_ptr<media::FrameSourceCamera> camera;
};

TEST_F(MorningCheckFlowTest, TheGateWorkerChecksThreeChildrenFromTheHomeGrid)
{
    ASSERT_TRUE(signIn(testing_support::demo::kNursePhone));
    auto nav = navigation();
    auto home = std::dynamic_pointer_cast<IndexViewController>(nav->topViewController());
    ASSERT_TRUE(home) << "the first tab is the home grid";
    ASSERT_TRUE(waitFor([&] { return home->lastLoadDataSuccess(); }));
    window()->layoutIfNeeded();

    auto tile = ui::testing::find<IndexGridCell>(
        *home->gridView(), [](IndexGridCell& cell) { return cell.titleLabel().text() == "晨检"; });
    ASSERT_TRUE(tile);
    ASSERT_TRUE(ui::testing::tap(*tile));
    settle();
    advance(0.5);
    auto scanner = std::dynamic_pointer_cast<MorningCheckViewController>(nav->topViewController());
    ASSERT_TRUE(scanner);
    EXPECT_TRUE(camera->isRunning());

    for (const char* child : { "QM-CHILD-5001", "QM-CHILD-5002", "QM-CHILD-5004" }) {
        SCOPED_TRACE(child);
        camera->pushFrame(
            testing_support::frameWithCodes(1280, 720, { { child, media::CodeType::QR, 520, 240, 240 } }));
        std::shared_ptr<MorningCheckDetailViewController> check;
        ASSERT_TRUE(waitFor(
            [&] {
                os::WorkQueue::global()->waitUntilIdle();
                check = std::dynamic_pointer_cast<MorningCheckDetailViewController>(nav->topViewController());
                return check != nullptr;
            },
            2));
        EXPECT_EQ(check->labelText()->text(), "5s");
        // The count runs out and the child is recorded healthy; the scanner comes back.
        ASSERT_TRUE(waitFor([&] { return nav->topViewController() == scanner; }, 8));
        EXPECT_FALSE(check->isCounting());
        advance(kAnimationSeconds); // the scanner is back on screen
        EXPECT_FALSE(scanner->inProcess());
    }
    EXPECT_TRUE(MorningCheckOutbox::shared()->pending().empty());

    scanner->checkBtnClick();
    std::shared_ptr<ORVMorningCheckController> overview;
    ASSERT_TRUE(waitFor([&] {
        overview = std::dynamic_pointer_cast<ORVMorningCheckController>(nav->topViewController());
        return overview && overview->items() && overview->items()->size() == 3;
    }));
    overview->girdView()->layoutIfNeeded();
    for (const char* name : { "李小雨", "张子墨", "陈浩然" })
        EXPECT_TRUE(ui::testing::find<ui::Label>(*overview->girdView(), name)) << name;
    advance(kAnimationSeconds);

    // What the service keeps for the day, asked afresh.
    DataResultPtr today;
    Apimorncheck::getTodayMornInfo([&](const DataSilentLoaderPtr&, const DataResultPtr& r) { today = r; });
    ASSERT_TRUE(waitFor([&] { return today != nullptr; }));
    ASSERT_EQ(today->getItemsCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(today->getItem(i)->getInt("status"), 1) << today->getItem(i)->getString("studentName");
}

} // namespace
