#include "StreamPlayer.h"

#include "ScriptedStreamPlayer.h"
#include "platform/os/BackendFactory.h"

namespace media {

std::shared_ptr<StreamPlayer> StreamPlayer::create()
{
    return os::BackendFactory<StreamPlayer>::make<ScriptedStreamPlayer>();
}

void StreamPlayer::setFactory(std::function<std::shared_ptr<StreamPlayer>()> factory)
{
    os::BackendFactory<StreamPlayer>::install(std::move(factory));
}

} // namespace media
