// A teacher creates a live broadcast from the live schedule against the
// stand-in, streams the frame-source camera to nginx's RTMP module for three
// seconds, and ends it: the stream read back from nginx is 1280x720 H.264, the
// broadcast is gone from the stand-in and the schedule is on top again.

#include "support/NginxRtmpServer.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/media/LivePublisher.h"
#include "platform/media/MediaProbe.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "standin/StandinServer.h"
#include "teacher/pages/video/AddLiveListViewController.h"
#include "teacher/pages/video/LiveListViewController.h"
#include "teacher/pages/video/LiveSourceViewController.h"
#include "teacher/pages/video/VideoPlayViewController.h"

#include <chrono>

namespace {

class VideoEndToEndTest : public testing_support::PageTest {
protected:
    bool broadcastStored(const std::string& title)
    {
        for (const auto& record : standin().recordsForTesting("lssVideos"))
            if (record->getString("title") == title)
                return true;
        return false;
    }
};

TEST_F(VideoEndToEndTest, CreateStreamAndEndABroadcast)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.start(error)) << error;
    StandinOptions options;
    options.livePushUrl = nginx.rtmpUrl();
    useStandin(options);
    signIn(testing_support::demo::kTeacherWangPhone);

    // The video home, then its live schedule, then the form.
    open<VideoPlayViewController>(true);
    ASSERT_TRUE(ui::testing::tapRightBar(*top()));
    auto schedule = pushed<LiveListViewController>();
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(waitFor([&] { return schedule->listView()->dataOfSection(0)->listData()->getItemsCount() == 2; }));
    ASSERT_TRUE(ui::testing::tapRightBar(*schedule));
    auto form = pushed<AddLiveListViewController>();
    ASSERT_TRUE(form);

    const std::string title = "一年级(1)班 公开课：认识图形";
    form->formView()->layoutIfNeeded();
    auto input = ui::testing::find<ui::TextView>(*form->formView());
    ASSERT_TRUE(input);
    ASSERT_TRUE(ui::testing::typeText(*input, title));
    input->resignFirstResponder();
    settle();
    // The picture row hands the picked cover to the page, which uploads it.
    auto rows = form->formView()->formSection()->listData();
    auto cover = rows->getItem(1);
    ASSERT_EQ(DataItemFormData::formKey(*cover), "imgUrl");
    DataItemFormData::setCellImage(*cover, ui::Image::filled(ui::Color::rgb(0, 209, 134), { 320, 180 }));
    form->formData()->setString("320x180", "imgUrl");
    form->onCellImageChanged(cover);
    form->formData()->setString("2026-12-20 09:00", "startTime");
    form->formData()->setString("2026-12-20 09:40", "endTime");
    ASSERT_TRUE(waitFor([&] { return !form->imgUrl().empty(); }));
    EXPECT_EQ(form->formData()->getFormValue("title"), title);

    ASSERT_TRUE(ui::testing::tap(*form->submitBtn()));
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<LiveSourceViewController>(top()) != nullptr; }));
    advance(kAnimationSeconds);
    auto live = std::dynamic_pointer_cast<LiveSourceViewController>(top());
    EXPECT_TRUE(broadcastStored(title));
    const std::string pushKey = live->detail()->getString("pushKey");
    EXPECT_EQ(live->detail()->getString("pushUrl"), nginx.rtmpUrl());
    EXPECT_EQ(live->detail()->getString("title"), title);

    // Three seconds of the frame-source camera, read back from nginx.
    ASSERT_TRUE(ui::testing::tap(*live->btnConnect()));
    ASSERT_TRUE(runUntil([&] { return live->stateTips()->text() == "直播中..." && live->canEndSession(); }, 20))
        << nginx.errorLog();
    const auto started = std::chrono::steady_clock::now();
    auto probe = media::probeMedia(nginx.rtmpUrl() + "/" + pushKey, 4.0);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, 1280);
    EXPECT_EQ(probe.height, 720);
    runUntil([&] { return std::chrono::steady_clock::now() - started >= std::chrono::seconds(3); }, 5);
    EXPECT_EQ(live->state(), media::LivePublisher::kStarted);

    // Ending asks, deletes the broadcast and returns to the schedule past the form.
    ASSERT_TRUE(ui::testing::tap(*live->btnConnect()));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    confirm->clickedButtonAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return top() == schedule; }, 10));
    advance(kAnimationSeconds);
    EXPECT_FALSE(broadcastStored(title));
    ASSERT_TRUE(runUntil([&] { return live->publisher()->rtmpSessionState() == media::LivePublisher::kEnded; }, 10));
    ASSERT_TRUE(waitFor([&] { return schedule->listView()->dataOfSection(0)->listData()->getItemsCount() == 2; }));
}

} // namespace
