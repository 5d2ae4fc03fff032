// End to end across two phones: 王老师 records a voice message and a short
// video in the conversation with 陈老师 on her phone; 陈老师, on a phone of
// her own (another data folder, another cache), opens the conversation and
// plays both, fetched from the stand-in's media cloud over loopback.

#include "shared/pages/chat/ChatListView.h"
#include "shared/pages/chat/ChatVideoViewController.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatdetail/ChatDetailOtherCell.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/libs/VoiceLib/Mp3Recorder.h"
#include "shared/view/ChatVoiceMessageButton.h"
#include "shared/view/LittleVideoView.h"

#include "platform/media/MediaWriter.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/media/ScriptedAudioInput.h"
#include "platform/media/ShortVideoRecorder.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"

#include "standin/StandinServer.h"
#include "support/OtherPhone.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <filesystem>

// Named: the chat page's test in this folder has a ScriptedVideoRecorder of its own.
namespace chat_recordings_test {

using namespace testing_support::demo;

// The recorder as the test drives it: it hands over a clip the test made.
class ScriptedVideoRecorder : public media::ShortVideoRecorder {
public:
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings&) override
    {
        return std::make_shared<ui::ViewController>();
    }
};

// The players of a phone: libmpv (without sound), so a recording is really
// decoded; each counts its "prepared" and "finished" notices.
struct Players {
    int prepared = 0;
    int finished = 0;
    std::vector<os::NotificationCenter::Token> observers;

    void install()
    {
        media::StreamPlayer::setFactory(
            [] { return std::make_shared<media::MpvStreamPlayer>(media::MpvStreamPlayer::Options { false }); });
        auto& centre = os::Environment::current().notificationCenter();
        observers.push_back(centre.addObserver(
            media::StreamPlayer::kPreparedNotification, nullptr, [this](const os::Notification&) { ++prepared; }));
        observers.push_back(centre.addObserver(
            media::StreamPlayer::kFinishedNotification, nullptr, [this](const os::Notification&) { ++finished; }));
    }
};

class ChatRecordingsAcrossPhonesTest : public testing_support::PageTest {
protected:
    ChatRecordingsAcrossPhonesTest()
    {
        media::AudioInput::setFactory([this] {
            microphone = std::make_shared<media::ScriptedAudioInput>();
            return microphone;
        });
        media::ShortVideoRecorder::setFactory([this] {
            recorder = std::make_shared<ScriptedVideoRecorder>();
            return recorder;
        });
        services::PhotoAlbum::shared()->setFolder(root() + "/album");
        os::file::makeDirectories(root() + "/album");
        useStandin();
        navigation();
    }

    static std::vector<DataItemPtr> messages(MessageChatViewController& page)
    {
        std::vector<DataItemPtr> out;
        auto& rows = *page.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            if (auto row = rows.getItem(i); !row->getString("id").empty())
                out.push_back(row);
        return out;
    }

    // The bubble of the message that carries `content`.
    static std::shared_ptr<ChatDetailOtherCell> cellOf(MessageChatViewController& page, const std::string& content)
    {
        auto& rows = *page.section()->listData();
        int row = -1;
        for (std::size_t i = 0; i < rows.getItemsCount() && row < 0; ++i)
            if (rows.getItem(i)->getString("content") == content)
                row = int(i);
        if (row < 0)
            return nullptr;
        page.listView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ChatDetailOtherCell>(page.listView()->cellForRowAtIndexPath({ 0, row }));
    }

    // The bytes the stand-in's cloud keeps under an address it answered.
    std::string cloudBytes(const std::string& url)
    {
        auto name = std::filesystem::path(url).stem().string();
        auto kept = standin().mediaUploadForTesting(name);
        return kept ? *kept->bytes : "<not in the cloud>";
    }

    std::shared_ptr<media::ScriptedAudioInput> microphone;
    std::shared_ptr<ScriptedVideoRecorder> recorder;
};

TEST_F(ChatRecordingsAcrossPhonesTest, AVoiceMessageAndAShortVideoRecordedOnOnePhonePlayOnTheOther)
{
    // 王老师's phone: a voice message, then a short video.
    signIn(kTeacherWangPhone);
    auto wang = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10003", "陈老师"); });
    ASSERT_TRUE(waitFor([&] { return wang->inputView()->canSpeak(); }, 2.0));
    wang->inputView()->voiceRecord();
    wang->inputView()->beginRecordVoice();
    microphone->deliverTone(2.5);
    advance(2.0);
    wang->inputView()->endRecordVoice();
    // The MP3 is encoded on the recorder's own thread: wait for it in real time.
    ASSERT_TRUE(runUntil([&] { return wang->inputView()->recorder()->pendingConversions() == 0; }, 30.0));
    ASSERT_TRUE(waitFor([&] { return messages(*wang).size() == 1; }, 5.0));

    const std::string clip = root() + "/recorded.mp4";
    ASSERT_TRUE(media::writeTestClip(clip, 2.0, 320, 240, 20, true));
    const std::string clipBytes = *os::file::read(clip);
    wang->inputView()->sendPhoto();
    ASSERT_TRUE(wang->inputView()->photoSheet());
    wang->inputView()->clickedButtonAtIndex(*wang->inputView()->photoSheet(), 2);
    wang->inputView()->photoSheet()->dismissWithClickedButtonIndex(2, false);
    settle();
    ASSERT_TRUE(recorder);
    recorder->finish(clip, "");
    ASSERT_TRUE(waitFor([&] { return messages(*wang).size() == 2; }, 5.0));
    advance(kAnimationSeconds);

    const auto sent = messages(*wang);
    const std::string voiceUrl = sent[0]->getString("content");
    const std::string videoUrl = sent[1]->getString("content");
    EXPECT_EQ(voiceUrl.rfind(standin().baseUrl() + "/media/", 0), 0u) << voiceUrl;
    EXPECT_EQ(videoUrl.rfind(standin().baseUrl() + "/media/", 0), 0u) << videoUrl;
    EXPECT_EQ(cloudBytes(videoUrl), clipBytes) << "the clip reached the cloud whole";
    const std::string voiceBytes = cloudBytes(voiceUrl);
    EXPECT_EQ(voiceBytes, os::file::read(ChatVoiceMessageButton::voiceFileFor(voiceUrl)).value_or(""))
        << "the sender keeps its own recording in its cache";
    wang->closeViewController(false);
    settle();

    // 陈老师's phone: nothing of 王老师's cache is here.
    testing_support::OtherPhone chenPhone(standin().baseUrl());
    Players players;
    {
        testing_support::OtherPhone::InForce on(chenPhone);
        players.install();
        ASSERT_FALSE(std::filesystem::exists(ChatVoiceMessageButton::voiceFileFor(voiceUrl)));
        ASSERT_FALSE(std::filesystem::exists(LittleVideoView::cacheFileFor(videoUrl)));
        signIn(kTeacherChenPhone);
        auto chen = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10002", "王老师"); });
        ASSERT_TRUE(waitFor([&] { return messages(*chen).size() == 2; }, 5.0));

        // The voice message: fetched from the cloud into this phone's voice
        // cache, then played from there.
        auto voiceCell = cellOf(*chen, voiceUrl);
        ASSERT_TRUE(voiceCell);
        ASSERT_TRUE(ui::testing::tap(*voiceCell->voiceButton()));
        ASSERT_TRUE(waitFor([&] { return !voiceCell->voiceButton()->isDownloading(); }, 5.0));
        const std::string voiceFile = ChatVoiceMessageButton::voiceFileFor(voiceUrl);
        EXPECT_EQ(voiceFile.rfind(chenPhone.root(), 0), 0u) << voiceFile;
        EXPECT_EQ(os::file::read(voiceFile).value_or(""), voiceBytes);
        ASSERT_TRUE(voiceCell->voiceButton()->player());
        EXPECT_EQ(voiceCell->voiceButton()->player()->contentURL(), voiceFile);
        ASSERT_TRUE(runUntil([&] { return players.prepared >= 1; }, 20.0)) << "the voice message decodes";
        EXPECT_NEAR(voiceCell->voiceButton()->player()->duration(), 2.5, 0.3);
        voiceCell->voiceButton()->stop();

        // The short video: its bubble opens the video page, which fetches
        // the clip into this phone's video cache and plays it.
        auto videoCell = cellOf(*chen, videoUrl);
        ASSERT_TRUE(videoCell);
        // Beside the preview's play mark, which only fetches the preview.
        ASSERT_TRUE(ui::testing::tap(*videoCell->videoView(), ui::Point { 8, 8 }));
        settle();
        advance(kAnimationSeconds);
        auto page = std::dynamic_pointer_cast<ChatVideoViewController>(AppControllers::mostRecentController());
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitFor([&] { return page->player()->player() != nullptr; }, 5.0));
        const std::string videoFile = LittleVideoView::cacheFileFor(videoUrl);
        EXPECT_EQ(videoFile.rfind(chenPhone.root(), 0), 0u) << videoFile;
        EXPECT_EQ(os::file::read(videoFile).value_or(""), clipBytes);
        EXPECT_EQ(page->player()->player()->contentURL(), videoFile);
        const int preparedBefore = players.prepared;
        ASSERT_TRUE(runUntil([&] { return players.prepared > preparedBefore; }, 20.0)) << "the clip decodes";
        EXPECT_NEAR(page->player()->player()->duration(), 2.0, 0.3);
        auto& mpv = static_cast<media::MpvStreamPlayer&>(*page->player()->player());
        ASSERT_TRUE(runUntil([&] { return mpv.renderedFrameCount() > 3; }, 20));
        settle();
        ui::testing::renderPng(*page->view()->rootView(), "chat/video_from_the_other_phone");
        page->player()->stop();
        chen->closeViewController(false);
        settle();
        chenPhone.navigation()->popToRootViewController(false);
        settle();
    }
}

} // namespace chat_recordings_test
