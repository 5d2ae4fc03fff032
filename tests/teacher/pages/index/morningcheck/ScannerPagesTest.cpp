// The gate scanners: camera permission and no camera, what a frame's codes
// do (none, two, outside the frame, unknown child), where a frame is
// searched, the demo's cards, a card left in view, the tally line, the scan
// line, and leaving school with its confirmation.

#include "teacher/pages/index/morningcheck/CheckViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckDetailViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/ORVMorningCheckController.h"
#include "teacher/pages/index/morningcheck/view/MorningCheckResultView.h"
#include "teacher/pages/leave/LeaveSchoolAffirmViewController.h"
#include "teacher/pages/leave/LeaveSchoolViewController.h"

#include "kit/controller/AppNavigationController.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/CameraPreviewView.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Window.h"
#include "shared/view/TwoTitleView.h"

#include "support/CodeFrames.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

// Named: other tests of this folder have a `field`, a kUpdate and a kSignIn of their own.
namespace scanner_pages_test {

using testing_support::frameWithCodes;
using testing_support::PrintedCode;
using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;
constexpr const char* kSignIn = "mornexamina/signInByQR";
constexpr const char* kUpdate = "mornexamina/updateMornByHealth";
constexpr const char* kLeave = "mornexamina/qrcodeLeaveSchool";

const char* const kChildReply
    = R"({"result":true,"detailinfo":{"studentId":"5001","classId":"301",)"
      R"("studentName":"李小雨","dateStr":"2025-12-14","weekDay":"星期日","signOutRuntime":3}})";

// A demo card (a picture with transparent corners) held up in the middle of
// a 1280 x 720 camera frame, over a grey desk.
ui::ImagePtr cardHeldUp(const ui::Image& card)
{
    const int width = 1280, height = 720;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0xFFC8C8C8u);
    const int left = (width - card.pixelWidth()) / 2, top = (height - card.pixelHeight()) / 2;
    for (int y = 0; y < card.pixelHeight() && top + y < height; ++y) {
        for (int x = 0; x < card.pixelWidth() && left + x < width; ++x) {
            const std::uint32_t src = card.pixels()[std::size_t(y) * card.pixelWidth() + x];
            std::uint32_t& dst = pixels[std::size_t(top + y) * width + left + x];
            const std::uint32_t alpha = src >> 24;
            std::uint32_t out = 0xFF000000u;
            for (int shift : { 0, 8, 16 }) {
                // Premultiplied: the card's channel plus what the desk shows through.
                const std::uint32_t channel = ((src >> shift) & 0xFF) + ((dst >> shift) & 0xFF) * (255 - alpha) / 255;
                out |= std::min<std::uint32_t>(channel, 255) << shift;
            }
            dst = out;
        }
    }
    return ui::Image::create(width, height, 1, std::move(pixels));
}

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
        return openWith([] { return CheckViewController::showCheckViewControllerWithNavBar<T>(shownPage()); });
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
    // The card taken leaves the camera's view: frames without it for a while.
    void takeCardAway()
    {
        show({});
        advance(CheckViewController::kCodeGoneAfter);
        show({});
    }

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
    // Nothing is scanned, so no scan line sweeps and no timer wakes the app.
    EXPECT_FALSE(page->isScanning());
    const double y = page->line()->frame().y();
    // The resting line is centred in the page, so in the middle of the square.
    EXPECT_DOUBLE_EQ(page->line()->frame().midY(), page->view()->bounds().height() / 2);
    advance(5);
    EXPECT_EQ(page->line()->frame().y(), y);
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
    // The area searched is what the preview square shows of a 1280 x 720
    // frame: its centred 720 x 720 part.
    show({});
    const auto& area = page->areaOfInterest();
    EXPECT_NEAR(area.x(), 280.0 / 1280, 1e-9);
    EXPECT_NEAR(area.width(), 720.0 / 1280, 1e-9);
    EXPECT_NEAR(area.y(), 0, 1e-9);
    EXPECT_NEAR(area.height(), 1, 1e-9);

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

TEST_F(ScannerPagesTest, ACodeAnywhereInTheSquareIsReadAndNothingOutsideIt)
{
    service().reply(kSignIn, R"({"result":false,"hasError":true,"message":"无效的二维码"})");
    auto page = openScanner<MorningCheckViewController>();
    // The square shows x 280 to 1000 of a 1280 x 720 frame, top to bottom.
    struct Case {
        const char* where;
        int x, y;
        bool read;
    };
    const Case cases[] = {
        { "upper third", 560, 10, true },
        { "lower left corner", 290, 510, true },
        { "right edge, inside", 790, 300, true },
        { "left of the square, where the page is wider than it", 60, 300, false },
        { "right of the square", 1060, 300, false },
    };
    std::size_t sent = 0;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        show({ { "QM-WHERE-" + std::to_string(++n), media::CodeType::QR, c.x, c.y, 200 } });
        sent += c.read;
        EXPECT_EQ(service().sent(kSignIn).size(), sent);
    }
}

TEST_F(ScannerPagesTest, TheSearchedAreaIsTheSquareInADebugGrab)
{
    ui::testing::useQtText();
    auto page = openScanner<MorningCheckViewController>();
    const auto frame = frameWithCodes(1280, 720, { { "QM-CHILD-5001", media::CodeType::QR, 560, 10, 200 } });
    camera->pushFrame(frame);
    settle();
    os::WorkQueue::global()->waitUntilIdle();
    settle();
    // The searched area of the frame, laid back over the page the way the
    // preview lays the frame: it must cover the square and no more.
    const ui::Rect shown = page->preview()->shownPartOfFrame({ 1280, 720 });
    const ui::Rect area = page->areaOfInterest();
    const ui::Rect square = page->preview()->frame();
    const ui::Rect searched { square.x() + (area.x() - shown.x()) / shown.width() * square.width(),
        square.y() + (area.y() - shown.y()) / shown.height() * square.height(),
        area.width() / shown.width() * square.width(), area.height() / shown.height() * square.height() };
    EXPECT_NEAR(searched.x(), square.x(), 1e-6);
    EXPECT_NEAR(searched.y(), square.y(), 1e-6);
    EXPECT_NEAR(searched.width(), square.width(), 1e-6);
    EXPECT_NEAR(searched.height(), square.height(), 1e-6);
    auto outline = ui::View::create(searched);
    outline->layer().borderWidth = 2;
    outline->layer().borderColor = ui::Color::rgb(0xFF, 0x30, 0x30);
    outline->setUserInteractionEnabled(false);
    page->view()->addSubview(outline);
    EXPECT_FALSE(ui::testing::renderPng(*window(), "morningcheck/scanner_searched_area").empty());
    outline->removeFromSuperview();

    // And the whole camera frame with the searched area drawn on it.
    std::vector<std::uint32_t> pixels = frame->pixels();
    const int left = int(area.x() * 1280), top = int(area.y() * 720);
    const int right = int(area.maxX() * 1280) - 1, bottom = int(area.maxY() * 720) - 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x < left + 4 || x > right - 4 || y < top + 4 || y > bottom - 4)
                pixels[std::size_t(y) * 1280 + x] = 0xFFFF3030u;
    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/morningcheck/scanner_searched_frame.png";
    std::ofstream(path, std::ios::binary) << *ui::Image::create(1280, 720, 1, std::move(pixels))->pngData();
}

TEST_F(ScannerPagesTest, ACameraOfOnePictureScansTheFrameItStartsWithOnceThePageHasAppeared)
{
    // As the app runs: its navigation drops a push while the previous one
    // has not shown its page, and --camera-frames makes a new camera from
    // the folder each time, which hands its one picture over as it starts.
    service().reply(kSignIn, kChildReply);
    service().reply(kUpdate, R"({"result":true})");
    auto home = BaseViewController::create<BaseViewController>();
    auto nav = AppNavigationController::create(home);
    window()->setRootViewController(nav);
    settle();
    const std::string folder = root() + "/frames";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/card.png", std::ios::binary)
        << *frameWithCodes(1280, 720, { card("QM-CHILD-5004") })->pngData();
    media::Camera::setFactory([folder] { return media::FrameSourceCamera::fromFolder(folder); });

    auto page = CheckViewController::showCheckViewControllerWithNavBar<MorningCheckViewController>(shownPage());
    ASSERT_TRUE(page);
    // The frame is read and answered while the scanner is still sliding in.
    settle();
    EXPECT_TRUE(service().sent(kSignIn).empty()) << "a code taken before the page shows opens nothing";
    ASSERT_TRUE(waitFor([&] { return !service().sent(kSignIn).empty(); }, 3));
    EXPECT_EQ(field(service().sent(kSignIn)[0], "qrCode"), "QM-CHILD-5004");
    ASSERT_TRUE(waitFor(
        [&] {
            return std::dynamic_pointer_cast<MorningCheckDetailViewController>(nav->topViewController()) != nullptr;
        },
        3));
    // The check page counts down and closes; the card, still the camera's
    // frame, is not taken again.
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() == page; }, 6));
    advance(3);
    EXPECT_EQ(service().sent(kSignIn).size(), 1u);
    page->closeViewController(false);
    settle();
}

TEST_F(ScannerPagesTest, TheDemoSchoolsCardsHeldInTheSquareAreRead)
{
    service().reply(kSignIn, R"({"result":false,"hasError":true,"message":"再试"})");
    openScanner<MorningCheckViewController>();
    for (const char* id : { "5001", "5007", "5012" }) {
        SCOPED_TRACE(id);
        auto picture = ui::Image::contentsOfFile(std::string(QM_STANDIN_DATA_DIR) + "/img/card-" + id + ".png");
        ASSERT_TRUE(picture);
        camera->pushFrame(cardHeldUp(*picture));
        settle();
        os::WorkQueue::global()->waitUntilIdle();
        settle();
        ASSERT_FALSE(service().sent(kSignIn).empty());
        EXPECT_EQ(field(service().sent(kSignIn).back(), "qrCode"), std::string("QM-CHILD-") + id);
    }
    EXPECT_EQ(service().sent(kSignIn).size(), 3u);
}

TEST_F(ScannerPagesTest, ACardLeftInViewIsNotTakenAgainUntilItHasLeft)
{
    service().reply(kSignIn, kChildReply);
    service().reply(kUpdate, R"({"result":true})");
    auto page = openScanner<MorningCheckViewController>();
    show({ card("QM-CHILD-5001") });
    ASSERT_EQ(service().sent(kSignIn).size(), 1u);
    advance(1);
    auto check = std::dynamic_pointer_cast<MorningCheckDetailViewController>(top());
    ASSERT_TRUE(check);
    // The worker sends the child home; the card stays in front of the camera.
    check->onReject();
    advance(1);
    check->onBadCold();
    ASSERT_TRUE(waitFor([&] { return top() == page; }, 3));
    for (int i = 0; i < 5; ++i) {
        show({ card("QM-CHILD-5001") });
        advance(1);
    }
    EXPECT_EQ(service().sent(kSignIn).size(), 1u) << "the same child opened again";
    EXPECT_EQ(top(), page);
    EXPECT_EQ(service().sent(kUpdate).size(), 1u) << "a countdown recorded over the reason chosen";
    EXPECT_EQ(page->resultView()->label()->text(), "已检:1人, 劝回:1人, 观察:0人, 给药:0人");

    // Another child's card is taken at once, with the first still in view.
    service().unscript(kSignIn);
    service().reply(kSignIn, R"({"result":false,"hasError":true,"message":"无效的二维码"})");
    show({ card("QM-CHILD-5001", 300, 240), card("QM-CHILD-5002", 700, 240) });
    ASSERT_EQ(service().sent(kSignIn).size(), 2u);
    EXPECT_EQ(field(service().sent(kSignIn)[1], "qrCode"), "QM-CHILD-5002");

    // A card that missed one frame has not left; one gone for a while has.
    show({});
    show({ card("QM-CHILD-5002") });
    EXPECT_EQ(service().sent(kSignIn).size(), 2u);
    takeCardAway();
    show({ card("QM-CHILD-5002") });
    EXPECT_EQ(service().sent(kSignIn).size(), 3u);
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
    // scanner is back with the new tally and takes the card still in view.
    advance(3);
    ASSERT_TRUE(waitFor([&] { return service().sent(kSignIn).size() == 2; }, 3));
    EXPECT_EQ(field(service().sent(kSignIn)[1], "qrCode"), "QM-CHILD-5003");
    EXPECT_EQ(field(service().sent(kUpdate)[0], "status"), "1");
    EXPECT_EQ(page->resultView()->label()->text(), "已检:1人, 劝回:0人, 观察:0人, 给药:0人");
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

// The overview opened from the scanner's bar covers it without a code taken:
// a card seen meanwhile opens no check page over the overview.
TEST_F(ScannerPagesTest, ACodeUnderACoveringPageIsNotTaken)
{
    service().reply(kSignIn, kChildReply);
    auto page = openScanner<MorningCheckViewController>();
    page->checkBtnClick();
    settle();
    advance(1);
    auto overview = top();
    ASSERT_NE(overview, page);
    EXPECT_FALSE(page->inProcess());
    show({ card("QM-CHILD-5001") });
    page->captureOutput({ media::ScannedCode { "QM-CHILD-5001" } });
    EXPECT_TRUE(service().sent(kSignIn).empty());
    EXPECT_EQ(top(), overview);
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

// The scan line sweeps two points every 0.02 s over a running camera while
// the scanner can be seen. Covered by another page or in a minimised window
// it schedules nothing and its preview takes no frame; seen and drawn again,
// both go on.
TEST_F(ScannerPagesTest, ACoveredOrMinimisedScannerSchedulesNothing)
{
    service().reply(kSignIn, kChildReply);
    auto page = openScanner<MorningCheckViewController>();
    ASSERT_TRUE(camera->isRunning());
    ASSERT_TRUE(page->isScanLineStepping());
    const int num = page->num();
    advance(0.2);
    EXPECT_GT(page->num(), num);
    auto shownFrame = page->preview()->image();
    ASSERT_TRUE(shownFrame);

    struct Case {
        const char* name;
        std::function<void()> hide;
        std::function<void()> show;
    };
    auto& toolkit = ui::Toolkit::current();
    const Case cases[] = {
        { "covered by the overview",
            [&] {
                page->checkBtnClick();
                settle();
                advance(1);
                ASSERT_NE(top(), page);
            },
            [&] {
                navigation()->popViewController(false);
                settle();
                ASSERT_EQ(top(), page);
            } },
        { "a minimised window", [&] { toolkit.setScreenShown(false); }, [&] { toolkit.setScreenShown(true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        advance(CheckViewController::kScanLineStepSeconds * 2);
        EXPECT_FALSE(page->isScanLineStepping());
        const int resting = page->num();
        advance(5);
        EXPECT_EQ(page->num(), resting) << "the scan line rests";
        EXPECT_TRUE(page->isScanning());
        EXPECT_TRUE(camera->isRunning());
        c.show();
        ui::testing::renderPng(*window(), "scanner/seen-again");
        EXPECT_TRUE(page->isScanLineStepping());
        // Two steps each 0.04 s from the drawing on: the pace of one step every 0.02 s.
        advance(0.21);
        EXPECT_EQ(page->num(), resting + 10);
    }

    // A frame that comes while the page is covered is not shown under it.
    page->checkBtnClick();
    settle();
    advance(1);
    ASSERT_NE(top(), page);
    auto next = frameWithCodes(1280, 720, {});
    camera->pushFrame(next);
    settle();
    EXPECT_EQ(page->preview()->image(), shownFrame);
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(page->preview()->image(), next) << "back in the window, it shows the camera's frame";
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
    service().reply(kLeave,
        R"({"result":true,"detailinfo":{"studentName":"黄一诺","dateStr":"2026-12-14",)"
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

TEST_F(ScannerPagesTest, AContactWithoutAUserKeepsItsCallAndChatIcons)
{
    service().reply(kLeave,
        R"({"result":true,"detailinfo":{"studentName":"林可","signInRuntime":30,)"
        R"("contacts":[{"name":"林可妈妈","phone":"13900005011"}]}})");
    auto scanner = openScanner<LeaveSchoolViewController>();
    show({ card("QM-CHILD-5011") });
    advance(0.5);
    auto affirm = std::dynamic_pointer_cast<LeaveSchoolAffirmViewController>(top());
    ASSERT_TRUE(affirm);
    EXPECT_EQ(affirm->contactInfo1()->text(), "林可妈妈");
    EXPECT_FALSE(affirm->contactInfo1()->isHidden());
    EXPECT_FALSE(affirm->phoneImageView1()->isHidden());
    EXPECT_FALSE(affirm->chatImageView1()->isHidden());
    EXPECT_TRUE(affirm->phoneImageView2()->isHidden());
    EXPECT_TRUE(affirm->chatImageView2()->isHidden());
    EXPECT_TRUE(affirm->contactInfo2()->isHidden());
    ASSERT_TRUE(ui::testing::tap(*affirm->ensureBtn()));
    ASSERT_TRUE(waitFor([&] { return top() == scanner; }, 2));
    EXPECT_FALSE(affirm->isCounting());
    advance(40);
}

TEST_F(ScannerPagesTest, TheConfirmationWithoutContactsAndItsButton)
{
    service().reply(kLeave, R"({"result":true,"detailinfo":{"studentName":"孙沐阳","signInRuntime":30}})");
    auto scanner = openScanner<LeaveSchoolViewController>();
    show({ card("QM-CHILD-5010") });
    advance(0.5);
    auto affirm = std::dynamic_pointer_cast<LeaveSchoolAffirmViewController>(top());
    ASSERT_TRUE(affirm);
    for (const auto& icon :
        { affirm->phoneImageView1(), affirm->chatImageView1(), affirm->phoneImageView2(), affirm->chatImageView2() })
        EXPECT_TRUE(icon->isHidden());
    ASSERT_TRUE(ui::testing::tap(*affirm->ensureBtn()));
    ASSERT_TRUE(waitFor([&] { return top() == scanner; }, 2));
    EXPECT_FALSE(affirm->isCounting());
    advance(40);
    EXPECT_EQ(top(), scanner);

    service().unscript(kLeave);
    service().reply(kLeave, R"({"result":false,"hasError":true,"message":"孙沐阳今天没有签到，无法签出"})");
    takeCardAway();
    show({ card("QM-CHILD-5010") });
    EXPECT_EQ(testing_support::shownTip(), "孙沐阳今天没有签到，无法签出");
    EXPECT_FALSE(scanner->inProcess());
}

} // namespace scanner_pages_test
