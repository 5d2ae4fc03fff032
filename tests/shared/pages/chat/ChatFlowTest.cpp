// End to end through the stand-in over loopback: 王老师 sends 陈老师 a text
// and a picture; 陈老师's conversation, open inside a free-time window,
// shows both after its next poll; 陈老师's voice reply, recorded from
// scripted audio, plays back on 王老师's side from the voice cache.

#include "shared/pages/chat/ChatListView.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatdetail/ChatDetailOtherCell.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/libs/VoiceLib/Mp3Recorder.h"
#include "shared/libs/VoiceLib/NSDate+Utils.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "shared/view/ChatVoiceMessageButton.h"

#include "platform/media/ScriptedAudioInput.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <chrono>
#include <filesystem>

namespace {

using namespace testing_support::demo;

class ChatFlowTest : public testing_support::PageTest {
protected:
    ChatFlowTest()
    {
        media::AudioInput::setFactory([this] {
            microphone = std::make_shared<media::ScriptedAudioInput>();
            return microphone;
        });
        useStandin();
        const auto date = NSDateUtils::dateWithYear(2026, 12, 14, 12, 30, 0);
        clock().setWallStart(std::chrono::duration<double>(date.time_since_epoch()).count() - clock().now());
    }

    ~ChatFlowTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(2.0);
    }

    // Signs the user in with a free-time window around the clock's noon.
    void signInWithFreeTime(const char* phone, bool window)
    {
        signIn(phone);
        Setting::sharedSetting();
        settle();
        auto periods = DataItemArray::create();
        if (window)
            periods->addObject(
                DataItem::fromDictionary({ { "startTime", "12:00" }, { "endTime", "13:30" }, { "effect", true } }));
        Setting::setFreeTime(periods);
    }

    static std::vector<std::string> contents(MessageChatViewController& page)
    {
        std::vector<std::string> out;
        auto& rows = *page.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            if (auto row = rows.getItem(i); !row->getString("id").empty())
                out.push_back(row->getString("content").empty() && row->getDataItemArray("pic")
                        ? "<picture>"
                        : row->getString("content"));
        return out;
    }

    std::shared_ptr<media::ScriptedAudioInput> microphone;
};

TEST_F(ChatFlowTest, TextAndPictureReachTheOtherSideOnItsNextPollAndAVoiceReplyPlaysBack)
{
    // 陈老师 opens the conversation with 王老师 inside a free-time window.
    signInWithFreeTime(kTeacherChenPhone, true);
    auto chen = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10002", "王老师"); });
    ASSERT_TRUE(waitFor([&] { return chen->isGroupChat(); }, 2.0)) << "the pair's conversation is named";
    EXPECT_EQ(contents(*chen), std::vector<std::string>()) << "nothing said yet";

    // 王老师 (signed in on another phone, here the same process; 陈老师's
    // page is not polling meanwhile) types a text and picks a picture.
    signInWithFreeTime(kTeacherWangPhone, false);
    auto wang = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10003", "陈老师"); });
    ASSERT_TRUE(waitFor([&] { return wang->inputView()->canSpeak(); }, 2.0));
    EXPECT_EQ(wang->chatId(), chen->chatId());
    ASSERT_TRUE(ui::testing::typeText(*wang->inputView()->textView(), "陈老师，明天的公开课改到第三节。"));
    ASSERT_TRUE(ui::testing::tap(*wang->inputView()->sendButton()));
    ASSERT_TRUE(waitFor([&] { return contents(*wang).size() == 1; }, 2.0));
    EXPECT_EQ(wang->inputView()->text(), "");
    wang->inputView()->onPickedImage(ui::Image::filled(ui::Color::hex(0x43A047), { 640, 640 }));
    ASSERT_TRUE(waitFor([&] { return contents(*wang).size() == 2; }, 2.0));
    EXPECT_EQ(contents(*wang)[1], "<picture>");
    wang->closeViewController(false);
    settle();

    // Back on 陈老师's phone: the next poll brings both.
    signInWithFreeTime(kTeacherChenPhone, true);
    EXPECT_TRUE(contents(*chen).empty());
    ASSERT_TRUE(waitFor([&] { return contents(*chen).size() == 2; }, MessageChatViewController::kPollSeconds + 1));
    EXPECT_EQ(contents(*chen), (std::vector<std::string> { "陈老师，明天的公开课改到第三节。", "<picture>" }));

    // 陈老师 answers by voice.
    chen->inputView()->voiceRecord();
    chen->inputView()->beginRecordVoice();
    microphone->deliverTone(2.5);
    advance(2.0);
    chen->inputView()->endRecordVoice();
    // The MP3 is encoded on the recorder's own thread: wait for it in real time.
    ASSERT_TRUE(runUntil([&] { return chen->inputView()->recorder()->pendingConversions() == 0; }, 30.0));
    ASSERT_TRUE(waitFor([&] { return contents(*chen).size() == 3; }, 5.0));
    auto voice = chen->section()->listData()->getItem(chen->section()->listData()->getItemsCount() - 1);
    EXPECT_EQ(voice->getInt("type"), MessageChatViewController::kTypeVoice);
    EXPECT_EQ(voice->getString("seconds"), "3");
    std::string clip = voice->getString("content");
    ASSERT_TRUE(std::filesystem::exists(ChatVoiceMessageButton::voiceFileFor(clip)));
    chen->closeViewController(false);
    settle();

    // 王老师 opens the conversation again and plays the reply from the cache.
    signInWithFreeTime(kTeacherWangPhone, false);
    wang = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10003", "陈老师"); });
    ASSERT_TRUE(waitFor([&] { return contents(*wang).size() == 3; }, 2.0));
    wang->listView()->layoutIfNeeded();
    int last = int(wang->section()->listData()->getItemsCount()) - 1;
    auto cell = std::dynamic_pointer_cast<ChatDetailOtherCell>(wang->listView()->cellForRowAtIndexPath({ 0, last }));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ui::testing::tap(*cell->voiceButton()));
    EXPECT_FALSE(cell->voiceButton()->isDownloading()) << "played from the voice cache";
    EXPECT_TRUE(cell->voiceButton()->playing());
    EXPECT_EQ(cell->voiceButton()->player()->contentURL(), ChatVoiceMessageButton::voiceFileFor(clip));
    cell->voiceButton()->stop();
}

} // namespace
