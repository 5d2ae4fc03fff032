// The chat input bar: its height rule, its two modes, voice recording
// through the MP3 recorder with the overlay's states, and the uploads of
// voice and video into the cache.

#include "shared/pages/chat/chatinput/AutoHeightInputView.h"
#include "shared/pages/chat/chatinput/AutoHeightInputViewDelegate.h"
#include "shared/pages/chat/chatinput/UUProgressHUD.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/libs/VoiceLib/Mp3Recorder.h"
#include "shared/view/ChatVoiceMessageButton.h"

#include "platform/media/ScriptedAudioInput.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/ScriptedMediaCloud.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <filesystem>

namespace {

struct BarOwner : AutoHeightInputViewDelegate {
    std::vector<DataItemPtr> items;
    std::vector<double> heights;
    void autoHeightInputView(AutoHeightInputView&, const DataItemPtr& item) override { items.push_back(item); }
    void autoHeightInputViewOnHeight(AutoHeightInputView&, double height) override { heights.push_back(height); }
};

class AutoHeightInputViewTest : public testing_support::EnvironmentTest {
protected:
    AutoHeightInputViewTest()
    {
        AppSettings::current().apiBase = "http://127.0.0.1:8123";
        // Recordings go to a media cloud that answers as the real one would.
        cloud = testing_support::ScriptedMediaCloud::install();
        media::AudioInput::setFactory([this] {
            microphone = std::make_shared<media::ScriptedAudioInput>();
            return microphone;
        });
        window = ui::Window::create();
        window->makeKeyAndVisible();
        owner = std::make_shared<BarOwner>();
        bar = AutoHeightInputView::create(owner, "9101", "一年级(1)班家长群");
        window->addSubview(bar);
    }

    ~AutoHeightInputViewTest() override
    {
        runUntil([&] { return bar->recorder()->pendingConversions() == 0; }, 30.0);
        advance(2.0);
    }

    std::shared_ptr<testing_support::ScriptedMediaCloud> cloud;

    // Holds the talk button while `seconds` of tone reach the microphone.
    void holdAndSpeak(double seconds)
    {
        bar->beginRecordVoice();
        ASSERT_TRUE(bar->isRecording());
        microphone->deliverTone(seconds);
        advance(std::floor(seconds));
    }

    void waitForConversion()
    {
        ASSERT_TRUE(runUntil([&] { return bar->recorder()->pendingConversions() == 0; }, 30.0));
        runUntilIdle();
    }

    static std::string hudText() { return UUProgressHUD::sharedView()->centerLabel()->text(); }

    std::shared_ptr<media::ScriptedAudioInput> microphone;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BarOwner> owner;
    std::shared_ptr<AutoHeightInputView> bar;
};

TEST_F(AutoHeightInputViewTest, GrowsWithTheTextUpToSixLines)
{
    const double sixLines = StringLinesUtil::heightForLineNum(6, AutoHeightInputView::kTextFont);
    struct Case {
        const char* name;
        std::string text;
        double expected;
        bool sendShown;
    };
    const Case cases[] = {
        { "empty", "", AutoHeightInputView::kBarHeight, false },
        { "one line", "你好", AutoHeightInputView::kBarHeight, true },
        { "only blanks", "   ", AutoHeightInputView::kBarHeight, false },
        { "three lines", "一\n二\n三", -1, true },
        { "twenty lines", std::string(19, '\n') + "二十", sixLines + 20, true },
        { "back to empty", "", AutoHeightInputView::kBarHeight, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setText(c.text);
        advance(0.2);
        if (c.expected > 0)
            EXPECT_NEAR(bar->endHeight(), c.expected, 0.5);
        else
            EXPECT_GT(bar->endHeight(), AutoHeightInputView::kBarHeight);
        EXPECT_NEAR(bar->frame().size.height, bar->endHeight(), 0.5);
        EXPECT_EQ(!bar->sendButton()->isHidden(), c.sendShown);
        EXPECT_EQ(bar->photoButton()->isHidden(), c.sendShown);
        EXPECT_NEAR(bar->sendButton()->frame().maxY(), bar->endHeight() - 10, 0.5);
    }
    EXPECT_FALSE(owner->heights.empty());
}

TEST_F(AutoHeightInputViewTest, SendHandsTheTrimmedText)
{
    bar->setText("  周五见 ");
    ASSERT_TRUE(ui::testing::tap(*bar->sendButton()));
    ASSERT_EQ(owner->items.size(), 1u);
    EXPECT_EQ(owner->items[0]->getString("text"), "周五见");
}

TEST_F(AutoHeightInputViewTest, ModeButtonSwitchesBetweenTypingAndTalking)
{
    EXPECT_FALSE(bar->isVoiceMode());
    EXPECT_TRUE(bar->talkButton()->isHidden());
    ASSERT_TRUE(ui::testing::tap(*bar->voiceButton()));
    EXPECT_TRUE(bar->isVoiceMode());
    EXPECT_FALSE(bar->talkButton()->isHidden());
    EXPECT_TRUE(bar->textView()->isHidden());
    ASSERT_TRUE(ui::testing::tap(*bar->voiceButton()));
    EXPECT_FALSE(bar->isVoiceMode());
    EXPECT_TRUE(bar->textView()->isFirstResponder());
}

TEST_F(AutoHeightInputViewTest, OverlayCountsDownAndShowsTheDragHints)
{
    bar->beginRecordVoice();
    auto hud = UUProgressHUD::sharedView();
    ASSERT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->titleLabel()->text(), "Time Limit");
    EXPECT_EQ(hud->subTitleLabel()->text(), "上划取消");
    EXPECT_EQ(hudText(), "120s");
    advance(UUProgressHUD::kTickSeconds);
    EXPECT_EQ(hudText(), "119.9");
    EXPECT_EQ(hud->centerLabel()->textColor(), ui::Color::yellow());
    EXPECT_NEAR(hud->angle(), -3, 1e-9);

    bar->RemindDragExit();
    EXPECT_EQ(hud->subTitleLabel()->text(), "释放取消");
    bar->RemindDragEnter();
    EXPECT_EQ(hud->subTitleLabel()->text(), "上划取消");

    // The number turns red from the tick that reads 10.0 or less.
    hud->centerLabel()->setText("10.1");
    hud->startAnimation();
    EXPECT_EQ(hud->centerLabel()->textColor(), ui::Color::yellow());
    EXPECT_EQ(hudText(), "10.0");
    hud->startAnimation();
    EXPECT_EQ(hud->centerLabel()->textColor(), ui::Color::red());

    bar->cancelRecordVoice();
    EXPECT_EQ(hudText(), "Cancel");
    EXPECT_TRUE(hud->titleLabel()->text().empty());
    advance(UUProgressHUD::kFadeOutSeconds + 0.05);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(hud->centerLabel(), nullptr) << "the parts are rebuilt by the next show";
}

TEST_F(AutoHeightInputViewTest, CancelledRecordingSendsNothing)
{
    holdAndSpeak(3.0);
    bar->cancelRecordVoice();
    waitForConversion();
    EXPECT_FALSE(bar->isRecording());
    EXPECT_TRUE(owner->items.empty());
    EXPECT_EQ(hudText(), "Cancel");
}

TEST_F(AutoHeightInputViewTest, OneSecondOrLessIsTooShortAndPausesTheButton)
{
    holdAndSpeak(0.8);
    bar->endRecordVoice();
    waitForConversion();
    EXPECT_EQ(hudText(), UUProgressHUD::kTooShort);
    EXPECT_TRUE(owner->items.empty());
    EXPECT_FALSE(bar->talkButton()->isEnabled());
    advance(AutoHeightInputView::kTalkPauseSeconds + 0.01);
    EXPECT_TRUE(bar->talkButton()->isEnabled());
    advance(UUProgressHUD::kTooShortFadeSeconds);
    EXPECT_FALSE(UUProgressHUD::sharedView()->isShowing());
}

TEST_F(AutoHeightInputViewTest, WithoutAMicrophoneTheBarSaysSoInsteadOfTooShort)
{
    media::AudioInput::setFactory([this] {
        microphone = std::make_shared<media::ScriptedAudioInput>();
        microphone->setStartError("no microphone");
        return microphone;
    });
    bar->beginRecordVoice();
    EXPECT_FALSE(bar->isRecording());
    EXPECT_FALSE(UUProgressHUD::sharedView()->isShowing());
    EXPECT_EQ(testing_support::shownTip(), AutoHeightInputView::kNoMicrophoneTip);
    bar->endRecordVoice();
    runUntilIdle();
    EXPECT_FALSE(UUProgressHUD::sharedView()->isShowing()) << "no \"Too short\" overlay";
    EXPECT_TRUE(owner->items.empty());
    EXPECT_TRUE(bar->talkButton()->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(bar->recorder()->cafPath())) << "no file left behind";
}

TEST_F(AutoHeightInputViewTest, RecordingIsUploadedAsVoiceAndKeptInTheVoiceCache)
{
    holdAndSpeak(3.0);
    bar->endRecordVoice();
    waitForConversion();
    EXPECT_EQ(hudText(), "Success");
    ASSERT_EQ(owner->items.size(), 1u);
    auto item = owner->items[0];
    EXPECT_EQ(item->getInt("contentType"), AutoHeightInputView::kTypeVoice);
    EXPECT_EQ(item->getString("seconds"), "4") << "the counter plus one";
    std::string url = item->getString("contentUrl");
    EXPECT_EQ(url.rfind("http://127.0.0.1:8123/media/", 0), 0u) << url;
    EXPECT_TRUE(std::filesystem::exists(ChatVoiceMessageButton::voiceFileFor(url)));
    EXPECT_FALSE(std::filesystem::exists(bar->recorder()->mp3Path())) << "moved, not copied";
}

TEST_F(AutoHeightInputViewTest, TheLimitEndsTheRecordingByItselfAtOneHundredTwentySeconds)
{
    bar->beginRecordVoice();
    microphone->deliverTone(2.0);
    advance(AutoHeightInputView::kVoiceLimitSeconds);
    EXPECT_FALSE(bar->isRecording());
    bar->endRecordVoice(); // lifting the finger afterwards does nothing more
    waitForConversion();
    ASSERT_EQ(owner->items.size(), 1u);
    EXPECT_EQ(owner->items[0]->getString("seconds"), "121") << "the counter plus one";
}

TEST_F(AutoHeightInputViewTest, FailedUploadShowsOneTipForVoiceAndVideo)
{
    bar->uploadFileData(env().paths().temporary() + "/missing.mp3", AutoHeightInputView::kTypeVoice, 3);
    runUntilIdle();
    EXPECT_TRUE(owner->items.empty());
    EXPECT_EQ(testing_support::shownTip(), "上传视频失败");
    bar->uploadFileData(env().paths().temporary() + "/missing.mp4", AutoHeightInputView::kTypeVideo, 0);
    runUntilIdle();
    EXPECT_EQ(testing_support::shownTip(), "上传视频失败");
}

TEST_F(AutoHeightInputViewTest, RecordedVideoIsUploadedWithZeroSecondsAndCached)
{
    const std::string clip = env().paths().temporary() + "/clip.mp4";
    ASSERT_TRUE(os::file::writeAtomically(clip, "mp4 bytes"));
    bar->onShortVideoRecorded(clip, "");
    // The album takes its copy on the work queue before the upload starts.
    os::WorkQueue::global()->waitUntilIdle();
    runUntilIdle();
    ASSERT_EQ(owner->items.size(), 1u);
    EXPECT_EQ(owner->items[0]->getInt("contentType"), AutoHeightInputView::kTypeVideo);
    EXPECT_EQ(owner->items[0]->getString("seconds"), "0");
    std::string cached = AutoHeightInputView::cachePathFor(owner->items[0]->getString("contentUrl"), 3);
    EXPECT_EQ(os::file::read(cached), "mp4 bytes");
}

TEST_F(AutoHeightInputViewTest, UnusablePhotoSaysSo)
{
    bar->onPickedImage(nullptr);
    EXPECT_TRUE(owner->items.empty());
    EXPECT_EQ(testing_support::shownTip(), "图片处理失败");
}

} // namespace
