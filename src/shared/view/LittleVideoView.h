#pragma once

#include "kit/net/DataHttpConnection.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {
class StreamPlayer;
}
namespace ui {
class ImageView;
class PieProgressView;
} // namespace ui

// A short video inside a page or a list cell. A clip given by an address is
// downloaded once into the "LV" cache folder and played from the file in a
// loop; a local file of the app plays at once. Lists show it as a muted
// preview with rounded corners (`silentPlayUrl`), full pages with sound
// (`playUrl`).
class LittleVideoView : public ui::View {
public:
    explicit LittleVideoView(const ui::Rect& frame = {});
    ~LittleVideoView() override;
    static std::shared_ptr<LittleVideoView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "LittleVideoView"; }

    // The cache folder, made once per process; others place files in it
    // under the name an address will have (`cacheFileFor`).
    static std::string videoFolder();
    // videoFolder / MD5(address) + ".mp4".
    static std::string cacheFileFor(const std::string& url);

    void playUrl(const std::string& url);
    void silentPlayUrl(const std::string& url);
    void setCornerRadius(double radius);

    void check(const std::string& text);
    void checkUrl(const std::string& url);
    void checkFile(const std::string& path);
    void waitToPlay();
    void downloadFile();
    void showProgressBar();
    void playFile(const std::string& path);
    void play();
    void stop();
    void setVolume(float volume);
    void reset();
    void clear();

    void playerDidFinishPlaying();
    void playerFailedToPlayToEnd();
    void playerStalled();
    // Bytes of the clip received so far; the pie only moves forward.
    void onDownloadProgress(std::int64_t received, std::int64_t total);

    bool mute() const { return mute_; }
    const std::string& videoUrl() const { return videoUrl_; }
    const std::string& videoFile() const { return videoFile_; }
    const std::shared_ptr<media::StreamPlayer>& player() const { return player_; }
    const std::shared_ptr<ui::View>& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<ui::ImageView>& playIcon() const { return playIcon_; }
    const std::shared_ptr<ui::PieProgressView>& progressView() const { return progressView_; }
    // Whether the view waits for a tap on its play mark to fetch the clip.
    bool isWaitingToPlay() const;
    // Whether a download of this view is running (tests).
    bool isDownloadingForTesting() const { return download_ != nullptr; }

    void layoutSubviews() override;

private:
    class Download;

    void setup();
    void observePlayer();
    void cancelDownload();
    void onDownloadFinished(const std::string* body);
    void onDownloadStored(bool stored);
    void layoutPlayerLayer();

    bool mute_ = false;
    std::string videoUrl_;
    std::string videoFile_;
    std::shared_ptr<media::StreamPlayer> player_;
    std::shared_ptr<ui::View> playerLayer_;
    std::shared_ptr<ui::ImageView> playIcon_;
    std::shared_ptr<ui::PieProgressView> progressView_;
    std::shared_ptr<Download> download_;
    std::vector<os::NotificationCenter::Token> playerObservers_;
    os::RunLoop::TaskId replay_ = 0;
    // Bumped by every new source, so a late download or file write of an
    // earlier one is ignored.
    std::uint64_t generation_ = 0;
};
