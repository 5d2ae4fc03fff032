#pragma once

namespace qtbackend {

// Installs the desktop microphone, camera and the Qt Multimedia player behind
// media::AudioInput, media::Camera and media::StreamPlayer of the current
// environment. When
// Qt Multimedia is not built in, the input reports "no microphone" and the
// player stays the scripted one.
void installMediaBackends();

} // namespace qtbackend
