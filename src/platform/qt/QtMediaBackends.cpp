#include "QtMediaBackends.h"

#include "QtAudioInput.h"
#include "QtStreamPlayer.h"

namespace qtbackend {

void installMediaBackends()
{
    media::AudioInput::setFactory([] { return std::make_shared<QtAudioInput>(); });
#ifdef QM_HAVE_QT_MULTIMEDIA
    media::StreamPlayer::setFactory([] { return std::make_shared<QtStreamPlayer>(); });
#endif
}

} // namespace qtbackend
