#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataSilentConnection;

namespace media {
class StreamPlayer;
}

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
} // namespace ui

// The bubble content of a voice message: its seconds and a speaker icon. A
// tap plays the message's MP3 from the voice cache (downloading it once) or
// stops it; starting one message stops every other through
// "VoicePlayHasInterrupt".
class ChatVoiceMessageButton : public ui::Button {
public:
    static constexpr const char* kVoicePlayHasInterrupt = "VoicePlayHasInterrupt";

    explicit ChatVoiceMessageButton(const ui::Rect& frame);
    ~ChatVoiceMessageButton() override;
    static std::shared_ptr<ChatVoiceMessageButton> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ChatVoiceMessageButton"; }

    // <documents>/voice, made on first use.
    static std::string voiceFolder();
    // The cache file of an address: voiceFolder / md5(address) + ".mp3".
    static std::string voiceFileFor(const std::string& url);

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void setSeconds(const std::string& seconds);
    const std::string& seconds() const { return seconds_; }
    void setStyle(std::int32_t style);
    std::int32_t style() const { return style_; }

    void onTouch();
    void stop();
    void clear();

    bool playing() const { return playing_; }
    bool isDownloading() const { return download_ != nullptr; }
    const std::string& voiceUrl() const { return voiceUrl_; }
    const std::string& voiceFile() const { return voiceFile_; }
    const std::shared_ptr<media::StreamPlayer>& player() const { return player_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return second_; }
    const std::shared_ptr<ui::ImageView>& voiceIcon() const { return voiceIcon_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<ui::View>& animatArea() const { return animatArea_; }

    void layoutSubviews() override;

private:
    void build();
    void layoutByStyle();
    void onInterrupt(const os::Notification& notification);
    void playUrl(const std::string& url);
    void checkFile();
    void downloadFile();
    void playFile(const std::string& path);
    void releasePlayer();
    void onPlayerEnd(const char* what);

    std::string url_;
    std::string seconds_;
    std::int32_t style_ = 0;
    bool playing_ = false;
    std::string voiceUrl_;
    std::string voiceFile_;
    std::shared_ptr<media::StreamPlayer> player_;
    std::vector<os::NotificationCenter::Token> playerObservers_;
    std::shared_ptr<DataSilentConnection> download_;
    std::shared_ptr<ui::Label> second_;
    std::shared_ptr<ui::ImageView> voiceIcon_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::View> animatArea_;
    os::NotificationCenter::Token interruptObserver_;
};
