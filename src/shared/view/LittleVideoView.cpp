#include "LittleVideoView.h"

#include "kit/category/NSString+Misc.h"
#include "kit/net/DownloadQueue.h"
#include "platform/media/AudioSession.h"
#include "platform/media/StreamPlayer.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PieProgressView.h"
#include "shared/image/ImageBtn.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr double kIconSide = 60;
constexpr double kReplayDelaySeconds = 1.2;
constexpr double kPreviewCornerRadius = 6;

void videoLog(const std::string& line)
{
    os::Environment::current().log().debug("video", line);
}

bool isNetworkAddress(const std::string& text)
{
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

bool isInside(const std::filesystem::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const auto rel = path.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

// A local clip is played only from the app's own folders; anything else a
// record names (a system file, another app's data) is refused.
std::optional<std::string> ownLocalFile(const std::string& text)
{
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(text, error);
    if (error)
        return std::nullopt;
    const auto& paths = os::Environment::current().paths();
    for (const auto& folder : { paths.documents(), paths.caches(), paths.temporary() })
        if (isInside(path, folder))
            return path.string();
    return std::nullopt;
}

std::string percentText(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.02f", fraction * 100);
    return text;
}

} // namespace

// The view's place in the kit's download queue: it hears the connection and
// hands what it hears to the view while the view still wants it.
class LittleVideoView::Download : public DataHttpConnectionDelegate {
public:
    Download(std::weak_ptr<LittleVideoView> view, std::string url, std::uint64_t generation)
        : view_(std::move(view))
        , url_(std::move(url))
        , generation_(generation)
    {
    }

    const std::string& url() const { return url_; }
    std::uint64_t generation() const { return generation_; }

    void onError(DataHttpConnection&, const HttpError& error) override
    {
        videoLog("Error: " + error.localizedDescription);
        if (auto view = view_.lock())
            view->onDownloadFinished(nullptr);
    }
    void onReceived(DataHttpConnection&, const std::string& data) override
    {
        if (auto view = view_.lock())
            view->onDownloadFinished(&data);
    }
    void onDownloadedSize(DataHttpConnection& connection, std::int64_t size) override
    {
        if (auto view = view_.lock())
            view->onDownloadProgress(size, connection.contentTotalSize());
    }

private:
    std::weak_ptr<LittleVideoView> view_;
    std::string url_;
    std::uint64_t generation_;
};

LittleVideoView::LittleVideoView(const ui::Rect& frame)
    : ui::View(frame)
{
}

LittleVideoView::~LittleVideoView()
{
    if (!os::Environment::exists())
        return;
    if (replay_)
        os::Environment::current().runLoop().cancel(replay_);
    if (download_) {
        std::shared_ptr<DataHttpConnectionDelegate> listener = download_;
        DownloadQueue::removeRequestURL(download_->url(), listener);
    }
    if (player_)
        player_->stop();
}

std::shared_ptr<LittleVideoView> LittleVideoView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<LittleVideoView>(frame);
    view->setup();
    return view;
}

std::string LittleVideoView::videoFolder()
{
    const std::string folder = os::Environment::current().paths().documents() + "/LV";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) && os::file::makeDirectories(folder))
        videoLog("Success to create video directory at " + folder);
    return folder;
}

std::string LittleVideoView::cacheFileFor(const std::string& url)
{
    return videoFolder() + "/" + NSStringMisc::md5(url).value_or(std::string()) + ".mp4";
}

void LittleVideoView::setup()
{
    mute_ = false;
    playIcon_ = ui::ImageView::create({ 0, 0, kIconSide, kIconSide });
    playIcon_->setImage(ImageBtn::icon_btn_play());
    playIcon_->setUserInteractionEnabled(true);
    playIcon_->setHidden(true);
    playIcon_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](LittleVideoView& self, ui::GestureRecognizer&) { self.downloadFile(); })));
    addSubview(playIcon_);
}

void LittleVideoView::observePlayer()
{
    // Only this view's own player counts: another clip ending elsewhere on
    // the page must not restart this one.
    playerObservers_.clear();
    auto& centre = os::Environment::current().notificationCenter();
    const std::pair<const char*, void (LittleVideoView::*)()> handlers[] = {
        { media::StreamPlayer::kFinishedNotification, &LittleVideoView::playerDidFinishPlaying },
        { media::StreamPlayer::kFailedNotification, &LittleVideoView::playerFailedToPlayToEnd },
        { media::StreamPlayer::kStalledNotification, &LittleVideoView::playerStalled },
    };
    for (const auto& [name, handler] : handlers) {
        playerObservers_.push_back(centre.addObserver(name, player_.get(),
            os::bindWeak(
                this, [handler = handler](LittleVideoView& self, const os::Notification&) { (self.*handler)(); })));
    }
}

void LittleVideoView::playUrl(const std::string& url)
{
    // A view once muted stays muted: only the corners change.
    setCornerRadius(0);
    check(url);
}

void LittleVideoView::silentPlayUrl(const std::string& url)
{
    mute_ = true;
    setCornerRadius(kPreviewCornerRadius);
    check(url);
}

void LittleVideoView::setCornerRadius(double radius)
{
    layer().cornerRadius = radius > 0 ? radius : 0;
    setClipsToBounds(radius > 0);
    setNeedsDisplay();
}

void LittleVideoView::check(const std::string& text)
{
    reset();
    if (text.empty())
        return;
    if (isNetworkAddress(text)) {
        checkUrl(text);
        return;
    }
    auto file = ownLocalFile(text);
    if (!file) {
        videoLog("Error: not a clip of this app");
        return;
    }
    checkFile(*file);
}

void LittleVideoView::checkUrl(const std::string& url)
{
    videoUrl_ = url;
    checkFile(cacheFileFor(url));
}

void LittleVideoView::checkFile(const std::string& path)
{
    videoFile_ = path;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status)) {
        playFile(path);
        return;
    }
    // Something else under a clip's cache name is removed; nothing outside
    // the cache folder is ever deleted.
    if (std::filesystem::is_directory(status)
        && isInside(std::filesystem::weakly_canonical(path, error), videoFolder()))
        std::filesystem::remove_all(path, error);
    waitToPlay();
}

void LittleVideoView::waitToPlay()
{
    setBackgroundColor(ui::Color::black());
    playIcon_->setHidden(false);
    bringSubviewToFront(playIcon_.get());
    setNeedsLayout();
    layoutIfNeeded();
}

bool LittleVideoView::isWaitingToPlay() const
{
    return playIcon_ && !playIcon_->isHidden();
}

void LittleVideoView::downloadFile()
{
    if (!isNetworkAddress(videoUrl_)) {
        // A local file that is not there has nothing to fetch.
        videoLog("Error: nothing to download");
        return;
    }
    showProgressBar();
    cancelDownload();
    auto download = std::make_shared<Download>(os::sharedSelf(this), videoUrl_, generation_);
    download_ = download;
    std::shared_ptr<DataHttpConnectionDelegate> listener = download;
    DownloadQueue::addRequestURL(videoUrl_, listener);
}

void LittleVideoView::showProgressBar()
{
    playIcon_->setHidden(true);
    if (progressView_)
        progressView_->removeFromSuperview();
    progressView_ = std::make_shared<ui::PieProgressView>(ui::Rect { 0, 0, kIconSide, kIconSide });
    progressView_->setProgress(0);
    addSubview(progressView_);
    setNeedsLayout();
    layoutIfNeeded();
}

void LittleVideoView::cancelDownload()
{
    if (!download_)
        return;
    std::shared_ptr<DataHttpConnectionDelegate> listener = download_;
    DownloadQueue::removeRequestURL(download_->url(), listener);
    download_.reset();
}

void LittleVideoView::onDownloadProgress(std::int64_t received, std::int64_t total)
{
    if (!progressView_ || total <= 0)
        return;
    const double fraction = static_cast<double>(received) / static_cast<double>(total);
    if (fraction < progressView_->progress()) {
        videoLog(
            "progress wrong: old[" + percentText(progressView_->progress()) + "] > new[" + percentText(fraction) + "]");
        return;
    }
    progressView_->setProgress(fraction);
}

void LittleVideoView::onDownloadFinished(const std::string* body)
{
    if (!download_)
        return;
    const std::uint64_t generation = download_->generation();
    download_.reset();
    if (!body || body->empty()) {
        // Nothing reached the cache name; the file is tried all the same and simply does not play.
        onDownloadStored(false);
        return;
    }
    // Written on a worker under a temporary name and renamed, so a clip
    // that fails half-way never lies in the cache under its final name.
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    os::WorkQueue::global()->async([weak, generation, file = videoFile_, bytes = *body, &loop] {
        const bool stored = os::file::writeAtomically(file, bytes, 0600);
        loop.post([weak, generation, stored] {
            auto self = weak.lock();
            if (self && self->generation_ == generation)
                self->onDownloadStored(stored);
        });
    });
}

void LittleVideoView::onDownloadStored(bool stored)
{
    if (stored)
        videoLog("Successfully downloaded file to " + videoFile_);
    else
        videoLog("Error: the clip could not be stored");
    playFile(videoFile_);
}

void LittleVideoView::playFile(const std::string& path)
{
    playIcon_->setHidden(true);
    if (progressView_)
        progressView_->setProgress(1.0);
    if (player_) {
        stop();
    } else {
        player_ = media::StreamPlayer::create();
        observePlayer();
    }
    if (!playerLayer_) {
        playerLayer_ = player_->view();
        if (playerLayer_) {
            playerLayer_->setUserInteractionEnabled(false);
            insertSubview(playerLayer_, 0);
        }
    }
    layoutPlayerLayer();
    if (playerLayer_) {
        playerLayer_->setHidden(false);
        // The picture lies over the finished pie, as a layer added last does.
        bringSubviewToFront(playerLayer_.get());
    }
    media::AudioSession::sharedInstance()->setCategory(media::AudioSession::Category::Playback);
    player_->setScalingMode(media::ScalingMode::Fit);
    setVolume(mute_ ? 0 : 1);
    player_->setContentURL(path);
    // The player loads the file on its own thread and starts once the file
    // turns out playable; nothing here waits for it.
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
}

void LittleVideoView::play()
{
    if (!player_)
        return;
    if (mute_)
        setVolume(0);
    else {
        setVolume(1);
        videoLog("not mute.");
    }
    player_->play();
}

void LittleVideoView::stop()
{
    if (replay_) {
        os::Environment::current().runLoop().cancel(replay_);
        replay_ = 0;
    }
    if (!player_)
        return;
    player_->pause();
    player_->setCurrentPlaybackTime(0);
}

void LittleVideoView::setVolume(float volume)
{
    if (player_)
        player_->setVolume(volume);
}

void LittleVideoView::reset()
{
    ++generation_;
    cancelDownload();
    stop();
    if (player_)
        player_->stop();
    videoUrl_.clear();
    videoFile_.clear();
    if (playIcon_)
        playIcon_->setHidden(true);
    if (playerLayer_)
        playerLayer_->setHidden(true);
    if (progressView_)
        progressView_->setHidden(true);
}

void LittleVideoView::clear()
{
    playerObservers_.clear();
    reset();
    player_.reset();
    if (playerLayer_) {
        playerLayer_->removeFromSuperview();
        playerLayer_.reset();
    }
}

void LittleVideoView::playerDidFinishPlaying()
{
    videoLog("开始重播...");
    if (!player_)
        return;
    player_->setCurrentPlaybackTime(0);
    if (replay_)
        os::Environment::current().runLoop().cancel(replay_);
    replay_ = os::Environment::current().runLoop().schedule(
        kReplayDelaySeconds, os::bindWeak(this, [](LittleVideoView& self) {
            self.replay_ = 0;
            self.play();
        }));
}

void LittleVideoView::playerFailedToPlayToEnd()
{
    stop();
}

void LittleVideoView::playerStalled()
{
}

void LittleVideoView::layoutPlayerLayer()
{
    if (playerLayer_)
        playerLayer_->setFrame({ 0, 0, bounds().width(), bounds().height() });
}

void LittleVideoView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const ui::Point centre = bounds().center();
    if (playIcon_)
        playIcon_->setCenter(centre);
    if (progressView_)
        progressView_->setCenter(centre);
    layoutPlayerLayer();
}
