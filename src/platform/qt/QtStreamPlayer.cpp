/*
 * Plays one media URL through Qt's media player and turns the player's signals into notifications
 * posted in the name of this object. Setting the URL only stores it; preparing hands it to Qt, and
 * the load is reported later through the status signal, which also starts playback when autoplay
 * is on. The signal handlers and the methods share one Impl, whose `preparing` flag decides
 * whether a load still counts. Built without Qt Multimedia, the same methods do nothing and answer
 * empty, zero or stopped.
 */
#include "QtStreamPlayer.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

#ifdef QM_HAVE_QT_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#endif

namespace qtbackend {

#ifdef QM_HAVE_QT_MULTIMEDIA

struct QtStreamPlayer::Impl {
    QMediaPlayer player;
    QAudioOutput output;
    std::string url;
    bool autoplay = false;
    bool preparing = false;
    os::NotificationCenter* centre = nullptr;
    const media::StreamPlayer* owner = nullptr;
    // Only its lifetime matters, not its value: posted work holds it weakly to learn whether this
    // Impl still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void notify(const char* name, int value = 0) { centre->post(name, owner, value); }
};

QtStreamPlayer::QtStreamPlayer()
    : impl_(std::make_unique<Impl>())
{
    impl_->centre = &os::Environment::current().notificationCenter();
    impl_->owner = this;
    impl_->player.setAudioOutput(&impl_->output);
    Impl* impl = impl_.get();
    QObject::connect(&impl->player, &QMediaPlayer::mediaStatusChanged, [impl](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
            // One source can report both loaded and buffered, and may buffer again while playing.
            // Only the first report after `prepareToPlay` passes, and none does after `stop`.
            if (!impl->preparing)
                return;
            impl->preparing = false;
            if (impl->autoplay)
                impl->player.play();
            impl->notify(media::StreamPlayer::kPreparedNotification);
            break;
        case QMediaPlayer::EndOfMedia:
            impl->notify(media::StreamPlayer::kFinishedNotification);
            break;
        case QMediaPlayer::InvalidMedia:
            impl->preparing = false;
            impl->notify(media::StreamPlayer::kFailedNotification);
            break;
        default:
            break;
        }
    });
    QObject::connect(&impl->player, &QMediaPlayer::errorOccurred, [impl](QMediaPlayer::Error error, const QString&) {
        // Media already marked invalid is left to the status handler, so this one does not post
        // the same failure again.
        if (error != QMediaPlayer::NoError && impl->player.mediaStatus() != QMediaPlayer::InvalidMedia)
            impl->notify(media::StreamPlayer::kFailedNotification);
    });
    QObject::connect(&impl->player, &QMediaPlayer::bufferProgressChanged, [impl](float progress) {
        // Qt gives a fraction from 0 to 1; the percentage is cut, not rounded, so 0.426 is posted
        // as 42.
        impl->notify(media::StreamPlayer::kBufferedPercentNotification, static_cast<int>(progress * 100));
    });
}

QtStreamPlayer::~QtStreamPlayer()
{
    // The handlers hold a bare Impl pointer, so they are cut off before its members go; a signal
    // sent during teardown would reach a half-destroyed Impl.
    impl_->player.disconnect();
}

void QtStreamPlayer::setContentURL(const std::string& url)
{
    impl_->url = url;
}
std::string QtStreamPlayer::contentURL() const
{
    return impl_->url;
}
void QtStreamPlayer::setScalingMode(media::ScalingMode)
{
}
void QtStreamPlayer::setShouldAutoplay(bool autoplay)
{
    impl_->autoplay = autoplay;
}
void QtStreamPlayer::setAudioEnhancementEnabled(bool)
{
}

void QtStreamPlayer::prepareToPlay()
{
    // Set before the source, since a status change during `setSource` must already find it.
    impl_->preparing = true;
    const QString text = QString::fromStdString(impl_->url);
    // A path is not parsed as a URL: in "/tmp/a#1.mp3" the "#1.mp3" would be taken for a fragment.
    impl_->player.setSource(text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text));
}

void QtStreamPlayer::play()
{
    impl_->player.play();
}
void QtStreamPlayer::pause()
{
    impl_->player.pause();
}
void QtStreamPlayer::stop()
{
    // A load that completes after this neither starts playing nor reports itself prepared.
    impl_->preparing = false;
    impl_->player.stop();
}

void QtStreamPlayer::setCurrentPlaybackTime(double seconds)
{
    impl_->player.setPosition(static_cast<qint64>(seconds * 1000));
    // Qt sets the position at once; the completion comes on the next turn, as a player's would.
    os::Environment::current().runLoop().post([impl = impl_.get(), alive = std::weak_ptr<bool>(impl_->alive)] {
        // The player may be destroyed before the loop gets here; the expired pointer then keeps
        // `impl` from being touched.
        if (alive.lock())
            impl->notify(media::StreamPlayer::kSeekCompleteNotification);
    });
}

double QtStreamPlayer::currentPlaybackTime() const
{
    return impl_->player.position() / 1000.0;
}
double QtStreamPlayer::duration() const
{
    return impl_->player.duration() / 1000.0;
}

media::PlaybackState QtStreamPlayer::playbackState() const
{
    switch (impl_->player.playbackState()) {
    case QMediaPlayer::PlayingState:
        return media::PlaybackState::Playing;
    case QMediaPlayer::PausedState:
        return media::PlaybackState::Paused;
    default:
        return media::PlaybackState::Stopped;
    }
}

#else

// Empty, but it must be a complete type for the unique_ptr to destroy. The constructor leaves
// `impl_` null, so no method of this branch may follow it.
struct QtStreamPlayer::Impl { };
QtStreamPlayer::QtStreamPlayer() = default;
QtStreamPlayer::~QtStreamPlayer() = default;
void QtStreamPlayer::setContentURL(const std::string&)
{
}
std::string QtStreamPlayer::contentURL() const
{
    return {};
}
void QtStreamPlayer::setScalingMode(media::ScalingMode)
{
}
void QtStreamPlayer::setShouldAutoplay(bool)
{
}
void QtStreamPlayer::setAudioEnhancementEnabled(bool)
{
}
void QtStreamPlayer::prepareToPlay()
{
}
void QtStreamPlayer::play()
{
}
void QtStreamPlayer::pause()
{
}
void QtStreamPlayer::stop()
{
}
void QtStreamPlayer::setCurrentPlaybackTime(double)
{
}
double QtStreamPlayer::currentPlaybackTime() const
{
    return 0;
}
double QtStreamPlayer::duration() const
{
    return 0;
}
media::PlaybackState QtStreamPlayer::playbackState() const
{
    return media::PlaybackState::Stopped;
}

#endif

} // namespace qtbackend
