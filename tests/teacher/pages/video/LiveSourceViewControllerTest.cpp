// The live source page over the real publisher: start and error against a
// closed port, the network check, leaving with the broadcast deleted, and a
// real stream to nginx's RTMP module.

#include "support/NginxRtmpServer.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/media/LivePublisher.h"
#include "platform/media/MediaProbe.h"
#include "platform/os/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "teacher/pages/video/LiveSourceViewController.h"

#include <filesystem>

namespace {

using testing_support::PageTest;

class LiveSourceTest : public PageTest {
protected:
    LiveSourceTest()
    {
        signIn(testing_support::demo::kTeacherWangPhone);
        refreshes_ = env().notificationCenter().addObserver(
            "RefreshLiveListViewController", nullptr, [this](const os::Notification&) { ++refreshes; });
    }
    std::shared_ptr<LiveSourceViewController> openLive(const std::string& pushUrl)
    {
        auto record = std::make_shared<DataItem>();
        record->setString("7601", "id");
        record->setString("一年级(1)班 公开课：认识时钟", "title");
        record->setString("2026-12-15 09:00", "startTime");
        record->setString("2026-12-15 09:40", "endTime");
        record->setString(pushUrl, "pushUrl");
        record->setString("lss-7601", "pushKey");
        return openWith([&] { return LiveSourceViewController::openLiveSourceViewController(shownPage(), record); });
    }
    bool waitForState(LiveSourceViewController& page, int state)
    {
        return runUntil([&] { return page.state() == state && page.stateTips(); }, 20);
    }
    void confirmLeaving(bool ok)
    {
        auto confirm = UIConfirmView::currentConfirm();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->message(), "确认结束本次直播吗？");
        confirm->clickedButtonAtIndex(ok ? 0 : 1);
    }

    int refreshes = 0;
    os::NotificationCenter::Token refreshes_;
};

TEST_F(LiveSourceTest, ShowsTheBroadcastAndAnErrorWhenTheServerCannotBeReached)
{
    auto page = openLive("rtmp://127.0.0.1:9/live");
    EXPECT_EQ(page->title(), "一年级(1)班 公开课：认识时钟");
    EXPECT_EQ(page->stateTips()->text(), "直播未开启");
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->view(), "2026-12-15 09:00--2026-12-15 09:40"));
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->view(), "拍摄中，请保持手机处于垂直状态。"));
    EXPECT_FALSE(page->btnConnect()->isSelected());

    ASSERT_TRUE(ui::testing::tap(*page->btnConnect()));
    EXPECT_EQ(testing_support::shownTip(), "请稍候, 直播启动中...");
    EXPECT_FALSE(page->btnConnect()->isEnabled());
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    EXPECT_EQ(ui::Application::shared().screenBrightness(), 0.5);

    ASSERT_TRUE(
        runUntil([&] { return page->stateTips()->text() == "直播未开启" && page->btnConnect()->isEnabled(); }, 20));
    EXPECT_EQ(page->state(), media::LivePublisher::kError);
    EXPECT_EQ(testing_support::shownTip(), "直播错误...");
    EXPECT_FALSE(page->canEndSession());
}

TEST_F(LiveSourceTest, LeavingAsksThenDeletesTheBroadcastEvenWhenNothingStreamed)
{
    service().reply("video/deleteLssVideo", R"({"result":true,"detailinfo":{"isMaxCount":false}})");
    auto page = openLive("rtmp://127.0.0.1:9/live");
    page->closeViewController(true);
    confirmLeaving(false);
    EXPECT_TRUE(service().sent("video/deleteLssVideo").empty());

    page->closeViewController(true);
    confirmLeaving(true);
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }, 5));
    advance(kAnimationSeconds);
    auto sent = service().sent("video/deleteLssVideo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::ScriptedService::field(sent[0], "id"), "7601");
    EXPECT_TRUE(page->pageExisting());
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
    // A late report from the ending stream changes nothing.
    page->rtmpSessionStateChanged(media::LivePublisher::kStarted);
    settle();
    EXPECT_EQ(page->stateTips()->text(), "直播未开启");
}

// Starting dims the screen to half; leaving gives the user back their own
// brightness, also after a second start.
TEST_F(LiveSourceTest, LeavingGivesTheScreenBackItsBrightness)
{
    service().reply("video/deleteLssVideo", R"({"result":true})");
    auto& app = ui::Application::shared();
    app.setScreenBrightness(0.8);
    auto page = openLive("rtmp://127.0.0.1:9/live");
    for (int start = 1; start <= 2; ++start) {
        ASSERT_TRUE(ui::testing::tap(*page->btnConnect())) << start;
        EXPECT_EQ(app.screenBrightness(), 0.5) << start;
        ASSERT_TRUE(runUntil(
            [&] { return page->state() == media::LivePublisher::kError && page->btnConnect()->isEnabled(); }, 20))
            << start;
    }
    page->closeViewController(true);
    confirmLeaving(true);
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }, 5));
    advance(kAnimationSeconds);
    EXPECT_EQ(app.screenBrightness(), 0.8);
}

// A sign-out drops the page with the whole stack, without the closing confirmation: the
// screen still gets the user's brightness back when the page goes.
TEST_F(LiveSourceTest, APageTornDownWithItsStackGivesTheScreenBackItsBrightness)
{
    auto& app = ui::Application::shared();
    app.setScreenBrightness(0.8);
    std::weak_ptr<LiveSourceViewController> weak;
    {
        auto page = openLive("rtmp://127.0.0.1:9/live");
        weak = page;
        ASSERT_TRUE(ui::testing::tap(*page->btnConnect()));
        EXPECT_EQ(app.screenBrightness(), 0.5);
        ASSERT_TRUE(runUntil(
            [&] { return page->state() == media::LivePublisher::kError && page->btnConnect()->isEnabled(); }, 20));
    }
    navigation()->popToRootViewController(false);
    ASSERT_TRUE(waitFor([&] { return weak.expired(); }, 5));
    EXPECT_EQ(app.screenBrightness(), 0.8);
    EXPECT_FALSE(app.isIdleTimerDisabled());
}

TEST_F(LiveSourceTest, WithoutNetworkTheTipComesEverySecondAndNothingIsEnded)
{
    auto page = openLive("rtmp://127.0.0.1:9/live");
    env().reachability().setStatus(os::Reachability::Status::NotReachable);
    advance(1.0);
    EXPECT_EQ(testing_support::shownTip(), "网络不可用");
    EXPECT_EQ(page->state(), 0);
}

TEST_F(LiveSourceTest, StreamsToTheBroadcastsAddressUntilStopped)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.start(error)) << error;
    service().reply("video/deleteLssVideo", R"({"result":true})");

    auto page = openLive(nginx.rtmpUrl());
    ASSERT_TRUE(ui::testing::tap(*page->btnConnect()));
    // The publishing state and the started notice reach the page as two posts.
    ASSERT_TRUE(runUntil([&] { return page->stateTips()->text() == "直播中..." && page->canEndSession(); }, 20))
        << nginx.errorLog();
    EXPECT_TRUE(page->btnConnect()->isSelected());
    EXPECT_TRUE(page->btnConnect()->isEnabled());
    EXPECT_TRUE(page->canEndSession());
    auto probe = media::probeMedia(nginx.rtmpUrl() + "/lss-7601", 4.0);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, 1280);
    EXPECT_EQ(probe.height, 720);

    // In the started state the button asks to end the broadcast.
    ASSERT_TRUE(ui::testing::tap(*page->btnConnect()));
    confirmLeaving(true);
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }, 5));
    advance(kAnimationSeconds);
    EXPECT_EQ(service().sent("video/deleteLssVideo").size(), 1u);
    ASSERT_TRUE(runUntil([&] { return page->publisher()->rtmpSessionState() == media::LivePublisher::kEnded; }, 10));
}

TEST_F(LiveSourceTest, WhenTheMachinesNetworkGoesTheStreamEnds)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.start(error)) << error;
    // The network as the machine reports it, here scripted.
    auto network = std::make_shared<os::ScriptedNetwork>(os::Reachability::Status::ViaWiFi);
    env().reachability().setSource(network);

    auto page = openLive(nginx.rtmpUrl());
    ASSERT_TRUE(ui::testing::tap(*page->btnConnect()));
    ASSERT_TRUE(runUntil([&] { return page->stateTips()->text() == "直播中..." && page->canEndSession(); }, 20))
        << nginx.errorLog();
    advance(3.0);
    EXPECT_EQ(page->publisher()->rtmpSessionState(), media::LivePublisher::kStarted) << "connected: it streams on";

    network->set(os::Reachability::Status::NotReachable);
    advance(1.0);
    EXPECT_EQ(testing_support::shownTip(), "网络不可用");
    EXPECT_FALSE(page->canEndSession());
    ASSERT_TRUE(runUntil([&] { return page->publisher()->rtmpSessionState() == media::LivePublisher::kEnded; }, 10));
    ASSERT_TRUE(runUntil([&] { return page->stateTips()->text() == "直播已暂停"; }, 5));
    EXPECT_FALSE(page->btnConnect()->isSelected());
    env().reachability().setSource(nullptr);
}

TEST_F(LiveSourceTest, Gallery)
{
    ui::testing::useQtText();
    // The camera films the demo school's sports-day picture.
    auto picture = ui::Image::contentsOfFile(std::string(QM_STANDIN_DATA_DIR) + "/img/advert-sports-day.png");
    ASSERT_TRUE(picture);
    media::Camera::setFactory(
        [picture] { return std::make_shared<media::FrameSourceCamera>(std::vector<ui::ImagePtr> { picture }, 0.1); });
    auto page = openLive("rtmp://127.0.0.1:9/live");
    advance(0.5);
    std::filesystem::create_directories(std::string(QM_TEST_OUTPUT_DIR) + "/video");
    EXPECT_FALSE(ui::testing::renderPng(*window(), "video/live_source").empty());
}

} // namespace
