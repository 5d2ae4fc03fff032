/*
 * Makes players through the environment's backend factory, with the scripted player as fallback,
 * and recognises live streams by their address.
 */
#include "StreamPlayer.h"

#include "ScriptedStreamPlayer.h"
#include "platform/os/BackendFactory.h"

namespace media {

std::shared_ptr<StreamPlayer> StreamPlayer::create()
{
    return os::BackendFactory<StreamPlayer>::make<ScriptedStreamPlayer>();
}

bool StreamPlayer::isLiveStream() const
{
    const std::string url = contentURL();
    // Searching backwards from position 0 can match only at the start.
    return url.rfind("rtmp://", 0) == 0 || url.rfind("rtmps://", 0) == 0;
}

void StreamPlayer::setFactory(std::function<std::shared_ptr<StreamPlayer>()> factory)
{
    os::BackendFactory<StreamPlayer>::install(std::move(factory));
}

} // namespace media
