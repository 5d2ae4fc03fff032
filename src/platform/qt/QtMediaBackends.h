#pragma once

namespace qtbackend {

// Installs the desktop microphone and camera (Qt Multimedia) and the libmpv
// player behind media::AudioInput, media::Camera and media::StreamPlayer of
// the current environment. When Qt Multimedia is not built in, the input
// reports "no microphone".
void installMediaBackends();

} // namespace qtbackend
