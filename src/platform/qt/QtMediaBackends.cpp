#include "QtMediaBackends.h"

#include "QtAudioInput.h"
#include "QtCamera.h"
#include "platform/media/MpvStreamPlayer.h"

namespace qtbackend {

void installMediaBackends()
{
    media::AudioInput::setFactory([] { return std::make_shared<QtAudioInput>(); });
    // The desktop's first video device when it has one; otherwise the
    // platform's frame-source camera, which then reports no camera.
    media::Camera::setFactory([]() -> std::shared_ptr<media::Camera> {
        if (QtCamera::videoInputCount() == 0)
            return nullptr;
        return std::make_shared<QtCamera>();
    });
    media::StreamPlayer::setFactory([] { return std::make_shared<media::MpvStreamPlayer>(); });
}

} // namespace qtbackend
