#pragma once

#include "shared/libs/VoiceLib/Mp3RecorderDelegate.h"

#include "kit/data/model/DataValue.h"

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "platform/media/ShortVideoRecorder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class AutoHeightInputViewDelegate;
class Mp3Recorder;
class UIPlaceHolderTextView;

namespace os {
class Timer;
}
namespace ui {
class Button;
}

// The bar under a conversation. It switches between typing and a
// hold-to-talk button, grows with the text up to six lines, offers a photo
// (camera or album) or a short video, records voice as MP3, uploads voice
// and video to the cloud store and hands every message to its delegate.
class AutoHeightInputView : public ui::View,
                            public ui::TextViewDelegate,
                            public ui::ActionSheetDelegate,
                            public KeyboardNotificationsDelegate,
                            public Mp3RecorderDelegate,
                            public media::ShortVideoRecorderDelegate {
public:
    static constexpr double kBarHeight = 55;
    static constexpr double kMaxLines = 6;
    static constexpr double kTextFont = 14;
    static constexpr int kVoiceLimitSeconds = 120;
    static constexpr double kTalkPauseSeconds = 1.0;
    // Tips shown instead of the overlay when a recording cannot start.
    static constexpr const char* kNoMicrophoneTip = "当前设备不支持录音";
    static constexpr const char* kNoRecordingFileTip = "无法保存录音";
    // Upload kinds of the send items.
    static constexpr std::int32_t kTypeVideo = 3;
    static constexpr std::int32_t kTypeVoice = 4;
    // The short-video recorder's limits.
    static constexpr double kVideoMinSeconds = 3.0;
    static constexpr double kVideoMaxSeconds = 60.0;
    static constexpr long kVideoBitRate = 800000;

    explicit AutoHeightInputView(const ui::Rect& frame);
    ~AutoHeightInputView() override;
    static std::shared_ptr<AutoHeightInputView> create(
        std::weak_ptr<AutoHeightInputViewDelegate> delegate, const std::string& groupId, const std::string& groupName);
    std::string className() const override { return "AutoHeightInputView"; }

    std::shared_ptr<AutoHeightInputViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AutoHeightInputViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& groupId() const { return groupId_; }
    void setGroupId(std::string id) { groupId_ = std::move(id); }
    const std::string& groupName() const { return groupName_; }
    void setGroupName(std::string name) { groupName_ = std::move(name); }
    double endHeight() const { return endHeight_; }
    double keyboardHeight() const { return keyboardHeight_; }

    // The typed text without surrounding blanks; setting it re-runs the height rule.
    std::string text() const;
    void setText(const std::string& text);
    bool canSpeak() const;
    void setCanSpeak(bool canSpeak);
    bool isVoiceMode() const { return voiceMode_; }
    bool isRecording() const { return voiceTimer_ != nullptr; }
    int voiceSeconds() const { return voiceSeconds_; }

    // --- Actions
    void submitData();
    void sendPhoto();
    void voiceRecord();
    void beginRecordVoice();
    void endRecordVoice();
    void cancelRecordVoice();
    void RemindDragExit();
    void RemindDragEnter();
    void countVoiceTime();
    void onTextChanged();
    void onPickedImage(const ui::ImagePtr& image);
    void recordShortVideo();
    // The recorder's result: a video file and its still picture (either may be empty).
    void onShortVideoRecorded(const std::string& videoPath, const std::string& thumbnailPath);
    void uploadFileData(const std::string& path, std::int32_t type, int seconds);
    // Moves a recorded file into the voice or video cache under its uploaded address.
    static void cache(const std::string& path, const std::string& url, std::int32_t type);
    // The cache file of an uploaded address.
    static std::string cachePathFor(const std::string& url, std::int32_t type);

    // Mp3RecorderDelegate
    void failRecord() override;
    void beginConvert() override;
    void endConvert(const std::string& path) override;
    // media::ShortVideoRecorderDelegate: closes the recording page, then onShortVideoRecorded.
    void recorderDidFinish(
        media::ShortVideoRecorder& recorder, const std::string& videoPath, const std::string& thumbnailPath) override;
    // ui::TextViewDelegate
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    // KeyboardNotificationsDelegate
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;
    // ui::ActionSheetDelegate: the picture menu.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<UIPlaceHolderTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& talkButton() const { return talkButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::ActionSheet>& photoSheet() const { return photoSheet_; }
    const std::shared_ptr<Mp3Recorder>& recorder() const { return recorder_; }

private:
    void build();
    void stopVoiceTimer();
    void pauseTalkButton();
    void handToDelegate(const DataItemPtr& item);

    std::weak_ptr<AutoHeightInputViewDelegate> delegate_;
    std::string groupId_;
    std::string groupName_;
    double endHeight_ = kBarHeight;
    double keyboardHeight_ = 0;
    bool voiceMode_ = false;
    int voiceSeconds_ = 0;
    std::shared_ptr<os::Timer> voiceTimer_;
    std::shared_ptr<os::Timer> talkPauseTimer_;
    std::shared_ptr<Mp3Recorder> recorder_;
    std::shared_ptr<media::ShortVideoRecorder> videoRecorder_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<UIPlaceHolderTextView> textView_;
    std::shared_ptr<ui::Button> talkButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::ActionSheet> photoSheet_;
};
