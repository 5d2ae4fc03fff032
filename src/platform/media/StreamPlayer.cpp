#include "StreamPlayer.h"

#include "ScriptedStreamPlayer.h"
#include "platform/os/Environment.h"

namespace media {

namespace {
struct StreamPlayerFactory {
    std::function<std::shared_ptr<StreamPlayer>()> make;
};
} // namespace

std::shared_ptr<StreamPlayer> StreamPlayer::create()
{
    auto holder = os::Environment::current().singleton<StreamPlayerFactory>();
    if (holder->make)
        if (auto player = holder->make())
            return player;
    return std::make_shared<ScriptedStreamPlayer>();
}

void StreamPlayer::setFactory(std::function<std::shared_ptr<StreamPlayer>()> factory)
{
    os::Environment::current().singleton<StreamPlayerFactory>()->make = std::move(factory);
}

} // namespace media
