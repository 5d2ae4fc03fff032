/*
 * Imitates a player's state changes without opening any content. Playback calls are logged and
 * change the state at once, while the script methods play the part of the media and post the
 * notifications. Preparation stays pending until finishPreparing supplies a duration.
 */
#include "ScriptedStreamPlayer.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace media {

ScriptedStreamPlayer::ScriptedStreamPlayer()
    : centre_(os::Environment::current().notificationCenter())
{
}

void ScriptedStreamPlayer::prepareToPlay()
{
    calls_.push_back("prepare");
    preparing_ = true;
    prepared_ = false;
    duration_ = 0;
    position_ = 0;
}

void ScriptedStreamPlayer::play()
{
    calls_.push_back("play");
    // Before preparation ends the call is only logged; it is not remembered, so only autoplay
    // starts playback later.
    if (prepared_)
        state_ = PlaybackState::Playing;
}

void ScriptedStreamPlayer::pause()
{
    calls_.push_back("pause");
    if (state_ == PlaybackState::Playing)
        state_ = PlaybackState::Paused;
}

void ScriptedStreamPlayer::stop()
{
    calls_.push_back("stop");
    state_ = PlaybackState::Stopped;
    preparing_ = false;
    prepared_ = false;
    position_ = 0;
}

void ScriptedStreamPlayer::setCurrentPlaybackTime(double seconds)
{
    calls_.push_back("seek");
    // With a duration of 90, seeking to 120 lands on 90 and to -5 on 0. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    position_ = std::clamp(seconds, 0.0, std::max(duration_, 0.0));
}

void ScriptedStreamPlayer::finishPreparing(double duration)
{
    // A stop or failure clears the flag, so a late finish changes nothing and posts nothing.
    if (!preparing_)
        return;
    preparing_ = false;
    prepared_ = true;
    duration_ = duration;
    if (autoplay_)
        state_ = PlaybackState::Playing;
    // Posted last, so observers find the new duration and state in place.
    notify(kPreparedNotification);
}

std::shared_ptr<ui::View> ScriptedStreamPlayer::view()
{
    if (!view_)
        view_ = std::make_shared<ui::View>();
    return view_;
}

void ScriptedStreamPlayer::stall()
{
    notify(kStalledNotification);
}

void ScriptedStreamPlayer::advanceTo(double position, double playable)
{
    position_ = position;
    playable_ = playable;
}

void ScriptedStreamPlayer::finishSeek()
{
    notify(kSeekCompleteNotification);
}

void ScriptedStreamPlayer::finishPlaying()
{
    position_ = duration_;
    state_ = PlaybackState::Stopped;
    notify(kFinishedNotification);
}

void ScriptedStreamPlayer::fail()
{
    // Only the pending preparation ends here; the playback state and position stay as they were.
    preparing_ = false;
    notify(kFailedNotification);
}

void ScriptedStreamPlayer::reportBitrate(int bitsPerSecond)
{
    notify(kNetworkBitrateNotification, bitsPerSecond);
}

void ScriptedStreamPlayer::reportBuffered(int percent)
{
    notify(kBufferedPercentNotification, percent);
}

void ScriptedStreamPlayer::notify(const char* name, int value)
{
    centre_.post(name, static_cast<const StreamPlayer*>(this), value);
}

} // namespace media
