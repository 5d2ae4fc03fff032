// The gate scanners: camera permission and no camera, what a frame's codes
// do (none, two, outside the frame, unknown child), the tally line, the scan
// line, and leaving school with its confirmation.

#include "teacher/pages/index/morningcheck/CheckViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckController.h"
#include "teacher/pages/index/morningcheck/view/MorningCheckResultView.h"
#include "teacher/pages/leave/LeaveSchoolAffirmViewController.h"
#include "teacher/pages/leave/LeaveSchoolViewController.h"

#include "kit/data/model/DataResult.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/view/TwoTitleView.h"

#include "support/CodeFrames.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace scanner_pages_test {

using testing_support::frameWithCodes;
using testing_support::PrintedCode;
using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kSignIn = "mornexamina/signInByQR";
constexpr const char* kUpdate = "mornexamina/updateMornByHealth";
constexpr const char* kLeave = "mornexamina/qrcodeLeaveSchool";

const char* const kChildReply = R"({"result":true,"detailinfo":{"studentId":"5001","classId":"301",)"
                                R"("studentName":"李小雨","dateStr":"2025-12-14","weekDay":"星期日","signOutRuntime":3}})";

class ScannerPagesTest : public testing_support::PageTest {
protected:
    ScannerPagesTest()
    {
        signIn(testing_support::demo::kNursePhone);
        camera = std::make_shared<media::FrameSourceCamera>(
            std::vector<ui::ImagePtr> { frameWithCodes(1280, 720, {}) }, 3600);
        media::Camera::setFactory([this] { return camera; });
        navigation();
    }
    ~ScannerPagesTest() override { media::Camera::setFactory({}); }

    template <class T> std::shared_ptr<T> openScanner()
    {
        return openWith([] { return CheckViewController::showCheckViewControllerWithNavBar<T>(); });
    }
    // A frame with cards in the middle of the scan frame (or where asked), read to the end.
    void show(const std::vector<PrintedCode>& codes)
    {
        camera->pushFrame(frameWithCodes(1280, 720, codes));
        settle();
        os::WorkQueue::global()->waitUntilIdle();
        settle();
    }
    static PrintedCode card(const std::string& text, int x = 520, int y = 240)
    {
        return { text, media::CodeType::QR, x, y, 240 };
    }
    std::shared_ptr<ui::ViewController> top() { return navigation()->topViewController(); }

    std::shared_ptr<media::FrameSourceCamera> camera;
};

TEST_F(ScannerPagesTest, ARefusedCameraOpensNothingAndAnUnaskedOneIsAskedFirst)
{
    for (auto status : { media::CameraAuthorization::Denied, media::CameraAuthorization::Restricted }) {
        camera->setAuthorization(status);
        EXPECT_FALSE(openScanner<MorningCheckViewController>());
        auto alert = UIConfirmView::currentConfirm();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "未获取相机权限，请在设置中打开");
        UIConfirmView::hideConfirm();
    }
    camera->setAuthorization(media::CameraAuthorization::NotDetermined);
    auto page = openScanner<MorningCheckViewController>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(camera->isRunning());
    EXPECT_EQ(camera->authorization(), media::CameraAuthorization::Authorized);
}

TEST_F(ScannerPagesTest, WithoutACameraThePageOpensAndReadsNothing)
{
    camera = std::make_shared<media::FrameSourceCamera>();
    auto page = openScanner<MorningCheckViewController>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(camera->isRunning());
    EXPECT_TRUE(page->isScanning());
    EXPECT_EQ(testing_support::shownTip(), "");
    EXPECT_FALSE(UIConfirmView::currentConfirm());
}

TEST_F(ScannerPagesTest, TheGateScannerShowsItsTitleTallyAndBar)
{
    auto page = openScanner<MorningCheckViewController>();
    EXPECT_EQ(page->twoTitle()->mainTitle(), "晨检");
    EXPECT_EQ(page->twoTitle()->subTitle(), "2025-12-14 星期日");
    EXPECT_EQ(page->labIntroudction()->text(), "将二维码置于矩形方框内，即可自动扫描。");
    EXPECT_EQ(page->resultView()->label()->text(), "已检:0人, 劝回:0人, 观察:0人, 给药:0人");
    EXPECT_EQ(page->lamp()->frame().y(), 28);
    for (const char* caption : { "扫一扫", "今日晨检", "晨检一览" })
        EXPECT_TRUE(ui::testing::find<ui::Label>(*page->bottomView(), caption)) << caption;
    // The area searched is the preview square laid over the page.
    const auto& area = page->areaOfInterest();
    EXPECT_NEAR(area.x(), 50.0 / 375, 1e-9);
    EXPECT_NEAR(area.width(), 275.0 / 375, 1e-9);

    ASSERT_TRUE(ui::testing::tap(*ui::testing::find<ui::Label>(*page->bottomView(), "今日晨检")));
    settle();
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ORVMorningCheckController>(top()));
}

TEST_F(ScannerPagesTest, FramesWithoutACodeOrWithOneOutsideTheFrameTakeNothing)
{
    auto page = openScanner<MorningCheckViewController>();
    show({});
    show({ card("QM-CHILD-5001", 20, 20) });
    show({ card("QM-CHILD-5001", 1020, 460) });
    EXPECT_TRUE(service().sent(kSignIn).empty());
    EXPECT_FALSE(page->inProcess());
}

TEST_F(ScannerPagesTest, OfTwoCodesOnlyTheFirstIsTakenAndNoOtherUntilTheScannerIsBack)
{
    service().reply(kSignIn, kChildReply);
    service().reply(kUpdate, R"({"result":true})");
    auto page = openScanner<MorningCheckViewController>();
    show({ card("QM-CHILD-5002", 640, 250), card("QM-CHILD-5001", 420, 250) });
    ASSERT_EQ(service().sent(kSignIn).size(), 1u);
    EXPECT_EQ(field(service().sent(kSignIn)[0], "qrCode"), "QM-CHILD-5001");
    EXPECT_EQ(field(service().sent(kSignIn)[0], "schoolId"), "2001");
    EXPECT_TRUE(page->inProcess());
    advance(1);
    auto check = std::dynamic_pointer_cast<MorningCheckDetailViewController>(top());
    ASSERT_TRUE(check);
    // A code held up meanwhile goes nowhere.
    show({ card("QM-CHILD-5003") });
    EXPECT_EQ(service().sent(kSignIn).size(), 1u);

    // The check page counts down, records the child healthy and closes; the
    // scanner is back with the new tally and takes the next code.
    advance(3);
    ASSERT_TRUE(waitFor([&] { return top() == page; }, 3));
    EXPECT_FALSE(page->inProcess());
    EXPECT_EQ(field(service().sent(kUpdate)[0], "status"), "1");
    EXPECT_EQ(page->resultView()->label()->text(), "已检:1人, 劝回:0人, 观察:0人, 给药:0人");
    show({ card("QM-CHILD-5003") });
    EXPECT_EQ(service().sent(kSignIn).size(), 2u);
    advance(1);
}

TEST_F(ScannerPagesTest, AnUnknownChildShowsTheServiceMessageAndTheNextCodeIsRead)
{
    service().reply(kSignIn, R"({"result":false,"hasError":true,"message":"无效的二维码，未找到对应的学生"})");
    auto page = openScanner<MorningCheckViewController>();
    show({ card("NOT-A-CHILD") });
    EXPECT_EQ(testing_support::shownTip(), "无效的二维码，未找到对应的学生");
    EXPECT_EQ(top(), page);
    EXPECT_FALSE(page->inProcess());
    show({ card("ALSO-NOT") });
    EXPECT_EQ(service().sent(kSignIn).size(), 2u);
}

TEST_F(ScannerPagesTest, AClosedScannerTakesNoCodeAndStopsItsCamera)
{
    auto page = openScanner<MorningCheckViewController>();
    EXPECT_TRUE(camera->isRunning());
    page->closeViewController(false);
    settle();
    EXPECT_TRUE(page->isStop());
    EXPECT_FALSE(page->isScanning());
    EXPECT_FALSE(camera->isRunning());
    page->captureOutput({ media::ScannedCode { "QM-CHILD-5001" } });
    EXPECT_TRUE(service().sent(kSignIn).empty());
}

TEST_F(ScannerPagesTest, TheScanLineSweepsAndTheTorchFollowsTheButton)
{
    auto page = openScanner<MorningCheckViewController>();
    const double top = page->scanFrame()->frame().y() + 5;
    int steps = 0;
    while (!page->upOrdown() && steps < 1000) {
        page->scanLineStep();
        ++steps;
    }
    EXPECT_EQ(page->num(), 138); // 2 x 138 >= 275
    EXPECT_EQ(page->line()->frame().y(), top + 276);
    while (page->upOrdown())
        page->scanLineStep();
    EXPECT_EQ(page->num(), 0);
    EXPECT_EQ(page->line()->frame().y(), top);

    page->lamp()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(page->select());
    EXPECT_TRUE(camera->isTorchOn());
    page->lamp()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(camera->isTorchOn());
}

TEST_F(ScannerPagesTest, LeavingSchoolConfirmsAndClosesAfterItsCountdown)
{
    service().reply(kLeave, R"({"result":true,"detailinfo":{"studentName":"黄一诺","dateStr":"2026-12-14",)"
                            R"("weekDay":"星期一","admissionTimeStr":"07:52","leaveTimeStr":"16:30","signInRuntime":3,)"
                            R"("contacts":[{"name":"","phone":"13900005006","userId":"25006"}]}})");
    auto scanner = openScanner<LeaveSchoolViewController>();
    EXPECT_EQ(scanner->twoTitle()->mainTitle(), "放学");
    EXPECT_EQ(scanner->labIntroudction()->text(), "提醒家长排队扫描二维码，完成放学签出");
    show({ card("QM-CHILD-5006") });
    ASSERT_EQ(service().sent(kLeave).size(), 1u);
    EXPECT_EQ(field(service().sent(kLeave)[0], "qrCode"), "QM-CHILD-5006");
    advance(0.5);
    auto affirm = std::dynamic_pointer_cast<LeaveSchoolAffirmViewController>(top());
    ASSERT_TRUE(affirm);
    EXPECT_EQ(affirm->twoTitle()->subTitle(), "2026-12-14 星期一");
    EXPECT_EQ(affirm->studentName()->text(), "黄一诺");
    EXPECT_EQ(affirm->admissionTime()->text(), "07:52");
    EXPECT_EQ(affirm->leaveTime()->text(), "16:30");
    EXPECT_EQ(affirm->contactInfo1()->text(), "联系人");
    EXPECT_FALSE(affirm->phoneImageView1()->isHidden());
    EXPECT_TRUE(affirm->phoneImageView2()->isHidden());
    EXPECT_TRUE(affirm->contactInfo2()->isHidden());
    EXPECT_EQ(affirm->labelText()->text(), "(3 s)");
    for (const char* shown : { "(2 s)", "(1 s)" }) {
        advance(1);
        EXPECT_EQ(affirm->labelText()->text(), shown);
    }
    advance(1);
    ASSERT_TRUE(waitFor([&] { return top() == scanner; }, 2));
    EXPECT_FALSE(affirm->isCounting());
    EXPECT_FALSE(scanner->inProcess());
}

TEST_F(ScannerPagesTest, TheConfirmationWithoutContactsAndItsButton)
{
    service().reply(kLeave, R"({"result":true,"detailinfo":{"studentName":"孙沐阳","signInRuntime":30}})");
    auto scanner = openScanner<LeaveSchoolViewController>();
    show({ card("QM-CHILD-5010") });
    advance(0.5);
    auto affirm = std::dynamic_pointer_cast<LeaveSchoolAffirmViewController>(top());
    ASSERT_TRUE(affirm);
    for (const auto& icon : { affirm->phoneImageView1(), affirm->chatImageView1(), affirm->phoneImageView2(),
             affirm->chatImageView2() })
        EXPECT_TRUE(icon->isHidden());
    ASSERT_TRUE(ui::testing::tap(*affirm->ensureBtn()));
    ASSERT_TRUE(waitFor([&] { return top() == scanner; }, 2));
    EXPECT_FALSE(affirm->isCounting());
    advance(40);
    EXPECT_EQ(top(), scanner);

    service().unscript(kLeave);
    service().reply(kLeave, R"({"result":false,"hasError":true,"message":"孙沐阳今天没有签到，无法签出"})");
    show({ card("QM-CHILD-5010") });
    EXPECT_EQ(testing_support::shownTip(), "孙沐阳今天没有签到，无法签出");
    EXPECT_FALSE(scanner->inProcess());
}

} // namespace scanner_pages_test
