#include "AutoHeightInputView.h"

#include "AutoHeightInputViewDelegate.h"
#include "UUProgressHUD.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/tips/Tips.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/util/UIImage+ORV.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/image/ImageSns.h"
#include "shared/libs/ALBBMedia/ALBBMedia.h"
#include "shared/libs/VoiceLib/Mp3Recorder.h"
#include "shared/pages/media/ImagePicker.h"
#include "shared/pages/media/RecorderPage.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/ChatVoiceMessageButton.h"
#include "shared/view/LittleVideoView.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr double kBarButtonSize = 35;
constexpr double kBarSideButtonWidth = 65;
constexpr double kBarTop = 10;

enum PhotoMenu { kMenuCamera = 0, kMenuAlbum = 1, kMenuVideo = 2 };

void chatLog(const std::string& line)
{
    os::Environment::current().log().debug("chat", line);
}

} // namespace

AutoHeightInputView::AutoHeightInputView(const ui::Rect& frame)
    : ui::View(frame)
{
}

AutoHeightInputView::~AutoHeightInputView()
{
    if (voiceTimer_)
        voiceTimer_->invalidate();
    if (talkPauseTimer_)
        talkPauseTimer_->invalidate();
    if (recorder_ && recorder_->state() == Mp3Recorder::State::Recording)
        recorder_->cancelRecord();
}

std::shared_ptr<AutoHeightInputView> AutoHeightInputView::create(
    std::weak_ptr<AutoHeightInputViewDelegate> delegate, const std::string& groupId, const std::string& groupName)
{
    auto bar = std::make_shared<AutoHeightInputView>(ui::Rect { 0, 0, ui::Screen::kWidth, kBarHeight });
    bar->delegate_ = std::move(delegate);
    bar->groupId_ = groupId;
    bar->groupName_ = groupName;
    bar->build();
    return bar;
}

void AutoHeightInputView::build()
{
    setBackgroundColor(*UIColorORV::fromString("#E5E5E5"));
    double width = bounds().size.width;

    voiceButton_ = ui::Button::create(ui::ButtonType::Custom, { 9, kBarTop, kBarButtonSize, kBarButtonSize });
    voiceButton_->setImage(UIImageORV::imageResource("chat_voice_record.png"));
    voiceButton_->addTarget(ui::ControlEvent::TouchUpInside,
        std::function<void()>(os::bindWeak(this, [](AutoHeightInputView& bar) { bar.voiceRecord(); })));
    addSubview(voiceButton_);

    textView_ = UIPlaceHolderTextView::initWithFrame({ 51, kBarTop, width - 130, kBarButtonSize });
    textView_->setPlaceholder("请输入文字");
    textView_->setFont(ui::Font::systemFont(kTextFont));
    textView_->setTextColor(ui::Color::black());
    textView_->setBackgroundColor(ui::Color::white());
    textView_->layer().cornerRadius = 5;
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setTextViewDelegate(os::sharedSelf(this));
    addSubview(textView_);

    talkButton_ = ui::Button::create(ui::ButtonType::Custom, textView_->frame());
    talkButton_->setBackgroundImage(
        UIImageORV::resizableImageWithInsetOfLeft(UIImageORV::imageResource("chat_message_back.png"), 8, 8, 8, 8));
    talkButton_->setTitle("长按说话", ui::ControlState::Normal);
    talkButton_->setTitle("松开结束", ui::ControlState::Highlighted);
    talkButton_->setTitleColor(ui::Color::lightGray(), ui::ControlState::Normal);
    talkButton_->setTitleColor(ui::Color(2.0 / 3, 2.0 / 3, 2.0 / 3, 0.5), ui::ControlState::Highlighted);
    talkButton_->titleLabel().setFont(ui::Font::systemFont(kTextFont));
    talkButton_->setHidden(true);
    auto bind = [this](void (AutoHeightInputView::*action)()) {
        return std::function<void()>(os::bindWeak(this, [action](AutoHeightInputView& bar) { (bar.*action)(); }));
    };
    talkButton_->addTarget(ui::ControlEvent::TouchDown, bind(&AutoHeightInputView::beginRecordVoice));
    talkButton_->addTarget(ui::ControlEvent::TouchUpInside, bind(&AutoHeightInputView::endRecordVoice));
    talkButton_->addTarget(ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
        bind(&AutoHeightInputView::cancelRecordVoice));
    talkButton_->addTarget(ui::ControlEvent::TouchDragExit, bind(&AutoHeightInputView::RemindDragExit));
    talkButton_->addTarget(ui::ControlEvent::TouchDragEnter, bind(&AutoHeightInputView::RemindDragEnter));
    addSubview(talkButton_);

    double sideLeft = textView_->frame().maxX() + 5;
    sendButton_ = ViewUtil::buttonGreen("发送", { kBarSideButtonWidth, kBarButtonSize },
        os::bindWeak(this, [](AutoHeightInputView& bar) { bar.submitData(); }));
    sendButton_->setFrame({ sideLeft, kBarTop, kBarSideButtonWidth, kBarButtonSize });
    sendButton_->setHidden(true);
    addSubview(sendButton_);

    photoButton_
        = ui::Button::create(ui::ButtonType::Custom, { sideLeft, kBarTop, kBarSideButtonWidth, kBarButtonSize });
    photoButton_->setImage(ImageSns::chat_add_icon());
    photoButton_->addTarget(ui::ControlEvent::TouchUpInside, bind(&AutoHeightInputView::sendPhoto));
    addSubview(photoButton_);

    recorder_ = Mp3Recorder::initWithDelegate(os::sharedSelf(this));
    registerForKeyboardNotifications();
}

// --- Text

std::string AutoHeightInputView::text() const
{
    return NSStringMisc::trim(textView_->text());
}

void AutoHeightInputView::setText(const std::string& text)
{
    textView_->setText(text);
    onTextChanged();
}

bool AutoHeightInputView::canSpeak() const
{
    return sendButton_->isEnabled();
}

void AutoHeightInputView::setCanSpeak(bool canSpeak)
{
    sendButton_->setEnabled(canSpeak);
    photoButton_->setEnabled(canSpeak);
}

void AutoHeightInputView::onTextChanged()
{
    std::string shown = textView_->text().empty() ? std::string("a") : textView_->text();
    double h = NSStringMisc::sizeWithFontSize(shown, kTextFont, textView_->bounds().size.width).height + 10;
    double target = h < kBarButtonSize
        ? kBarButtonSize
        : std::min(h, double(StringLinesUtil::heightForLineNum(int(kMaxLines), kTextFont)));
    if (std::abs(textView_->frame().size.height - target) > 0.01) {
        endHeight_ = target + 20;
        if (auto owner = delegate())
            owner->autoHeightInputViewOnHeight(*this, endHeight_);
        ui::View::animate(
            0.1,
            [this, target] {
                UIViewMisc::setHeight(*textView_, target);
                UIViewMisc::setHeight(*this, endHeight_);
                UIViewMisc::setBottom(*sendButton_, endHeight_ - 10);
                UIViewMisc::setBottom(*photoButton_, endHeight_ - 10);
            },
            os::bindWeak(this, [](AutoHeightInputView& bar, bool) { bar.textView_->setContentInset({}); }));
    }
    bool empty = text().empty();
    sendButton_->setHidden(empty);
    photoButton_->setHidden(!empty);
}

// The return key is the send key: it sends what the send button would send
// and types no line break.
bool AutoHeightInputView::shouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& replacement)
{
    if (replacement != "\n")
        return true;
    if (!text().empty() && sendButton_->isEnabled())
        submitData();
    return false;
}

void AutoHeightInputView::textViewDidChange(ui::TextView&)
{
    onTextChanged();
}

void AutoHeightInputView::textViewDidEndEditing(ui::TextView&)
{
    onTextChanged();
}

void AutoHeightInputView::submitData()
{
    handToDelegate(DataItem::fromDictionary({ { "text", text() } }));
}

void AutoHeightInputView::handToDelegate(const DataItemPtr& item)
{
    if (auto owner = delegate())
        owner->autoHeightInputView(*this, item);
}

// --- Keyboard

void AutoHeightInputView::keyboardWillShow(const os::Notification& notification)
{
    const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.userInfo);
    keyboardHeight_ = info ? info->frameEnd.size.height : ui::Screen::kKeyboardHeight;
    if (auto owner = delegate())
        owner->autoHeightInputViewOnKeyboardHeight(*this, keyboardHeight_);
}

void AutoHeightInputView::keyboardWillHidden(const os::Notification&)
{
    keyboardHeight_ = 0;
    if (auto owner = delegate())
        owner->autoHeightInputViewOnKeyboardHeight(*this, 0);
}

// --- Voice

void AutoHeightInputView::voiceRecord()
{
    voiceMode_ = !voiceMode_;
    talkButton_->setHidden(!voiceMode_);
    textView_->setHidden(voiceMode_);
    if (voiceMode_) {
        voiceButton_->setImage(UIImageORV::imageResource("chat_ipunt_message.png"));
        endEditing(true);
    } else {
        voiceButton_->setImage(UIImageORV::imageResource("chat_voice_record.png"));
        textView_->becomeFirstResponder();
    }
}

void AutoHeightInputView::beginRecordVoice()
{
    if (voiceTimer_)
        return;
    recorder_->startRecord();
    // A recording that never started is not "too short": say what stopped it.
    if (recorder_->state() != Mp3Recorder::State::Recording) {
        Tips::showTipsAutoHidden(recorder_->startFailure() == Mp3Recorder::StartFailure::NoMicrophone
                ? kNoMicrophoneTip
                : kNoRecordingFileTip);
        return;
    }
    voiceSeconds_ = 0;
    voiceTimer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), 1.0, true,
        os::bindWeak(this, [](AutoHeightInputView& bar, os::Timer&) { bar.countVoiceTime(); }));
    UUProgressHUD::show();
}

void AutoHeightInputView::countVoiceTime()
{
    bool atLimit = voiceSeconds_ >= kVoiceLimitSeconds - 1;
    ++voiceSeconds_;
    if (atLimit)
        endRecordVoice();
}

void AutoHeightInputView::stopVoiceTimer()
{
    if (voiceTimer_) {
        voiceTimer_->invalidate();
        voiceTimer_.reset();
    }
}

void AutoHeightInputView::endRecordVoice()
{
    if (!voiceTimer_)
        return;
    stopVoiceTimer();
    recorder_->stopRecord();
}

void AutoHeightInputView::cancelRecordVoice()
{
    if (voiceTimer_) {
        stopVoiceTimer();
        recorder_->cancelRecord();
    }
    UUProgressHUD::dismissWithError("Cancel");
}

void AutoHeightInputView::RemindDragExit()
{
    UUProgressHUD::changeSubTitle("释放取消");
}

void AutoHeightInputView::RemindDragEnter()
{
    UUProgressHUD::changeSubTitle("上划取消");
}

void AutoHeightInputView::pauseTalkButton()
{
    talkButton_->setEnabled(false);
    if (talkPauseTimer_)
        talkPauseTimer_->invalidate();
    talkPauseTimer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), kTalkPauseSeconds, false,
        os::bindWeak(this, [](AutoHeightInputView& bar, os::Timer&) {
            bar.talkButton_->setEnabled(true);
            bar.talkPauseTimer_.reset();
        }));
}

void AutoHeightInputView::failRecord()
{
    UUProgressHUD::dismissWithSuccess(UUProgressHUD::kTooShort);
    pauseTalkButton();
}

void AutoHeightInputView::beginConvert()
{
    chatLog("voice: converting to MP3");
}

void AutoHeightInputView::endConvert(const std::string& path)
{
    UUProgressHUD::dismissWithSuccess("Success");
    uploadFileData(path, kTypeVoice, voiceSeconds_ + 1);
    pauseTalkButton();
}

// --- Pictures and short videos

void AutoHeightInputView::sendPhoto()
{
    endEditing(true);
    photoSheet_ = ui::ActionSheet::create(
        os::sharedSelf(this), std::string("取消"), std::nullopt, { "拍照", "选择手机中的照片", "拍摄短视频" });
    if (auto window = AppUtil::getWindow())
        photoSheet_->showInView(*window);
}

void AutoHeightInputView::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    if (buttonIndex == sheet.cancelButtonIndex())
        return;
    auto picked = os::bindWeak(this, [](AutoHeightInputView& bar, ui::ImagePtr image) { bar.onPickedImage(image); });
    switch (buttonIndex) {
    case kMenuCamera:
        ImagePicker::showPhotoCameraPicker(ControllerPresenter::presenterFor(*this), picked);
        break;
    case kMenuAlbum:
        if (auto picker = ImagePicker::showPhotoLibraryPicker(ControllerPresenter::presenterFor(*this), picked))
            picker->setMakeSure(true);
        break;
    case kMenuVideo:
        recordShortVideo();
        break;
    default:
        break;
    }
}

void AutoHeightInputView::onPickedImage(const ui::ImagePtr& image)
{
    auto reduced = image ? UIImageORV::croppedNetworkPostImage(image) : nullptr;
    std::string jpeg = reduced ? UIImageORV::postImageData(reduced) : std::string();
    if (jpeg.empty()) {
        Tips::showTipsAutoHidden("图片处理失败");
        return;
    }
    auto item = DataItem::fromDictionary({ { "text", text() } });
    item->setObject(DataBytes(jpeg.begin(), jpeg.end()), "imageData");
    handToDelegate(item);
}

void AutoHeightInputView::recordShortVideo()
{
    videoRecorder_
        = RecorderPage::open(*this, os::sharedSelf(this), { kVideoMinSeconds, kVideoMaxSeconds, kVideoBitRate });
}

void AutoHeightInputView::recorderDidFinish(
    media::ShortVideoRecorder&, const std::string& videoPath, const std::string& thumbnailPath)
{
    // The recorder was presented from this view's page.
    if (auto page = ControllerPresenter::presenterFor(*this))
        page->dismissViewController(true);
    videoRecorder_.reset();
    onShortVideoRecorded(videoPath, thumbnailPath);
}

void AutoHeightInputView::onShortVideoRecorded(const std::string& videoPath, const std::string& thumbnailPath)
{
    auto album = services::PhotoAlbum::shared();
    if (!videoPath.empty()) {
        // The upload's success moves the recording into the video cache, so it
        // starts once the album has read its copy (or refused one).
        album->writeVideo(videoPath,
            os::bindWeak(this, [videoPath](AutoHeightInputView& bar, const std::string&, const std::string&) {
                bar.uploadFileData(videoPath, kTypeVideo, 0);
            }));
    }
    if (!thumbnailPath.empty()) {
        if (auto still = ui::Image::contentsOfFile(thumbnailPath))
            album->saveImage(still, [](bool, const std::string&) {});
    }
}

// --- Upload and cache

void AutoHeightInputView::uploadFileData(const std::string& path, std::int32_t type, int seconds)
{
    Tips::showTips("发送中...");
    services::MediaUploadNotification notification;
    notification.progress = [](std::uint64_t, std::uint64_t) {};
    notification.success = [weak = os::weakSelf(this), path, type, seconds](const services::MediaUploadResult& result) {
        cache(path, result.url, type);
        auto bar = weak.lock();
        if (!bar)
            return;
        auto item = DataItem::fromDictionary({ { "contentType", std::int64_t(type) }, { "contentUrl", result.url },
            { "seconds", std::to_string(seconds) } });
        bar->handToDelegate(item);
    };
    notification.failure = [](const std::string&) { Tips::showTipsAutoHidden("上传视频失败"); };
    ALBBMedia::sharedInstance()->upload(ALBBMedia::KindFile, path, std::move(notification));
}

std::string AutoHeightInputView::cachePathFor(const std::string& url, std::int32_t type)
{
    std::string name = NSStringMisc::md5(url).value_or("");
    if (name.empty())
        return {};
    if (type == kTypeVideo)
        return LittleVideoView::cacheFileFor(url);
    return ChatVoiceMessageButton::voiceFileFor(url);
}

void AutoHeightInputView::cache(const std::string& path, const std::string& url, std::int32_t type)
{
    std::string target = cachePathFor(url, type);
    if (target.empty())
        return;
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        // Another file system: copy, then remove the recording.
        std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, error);
        if (!error)
            std::filesystem::remove(path, error);
    }
    if (error)
        chatLog("chat: the recorded file was not moved into the cache: " + error.message());
}
