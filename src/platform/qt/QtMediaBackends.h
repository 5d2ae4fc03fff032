#pragma once

namespace qtbackend {

// Installs the desktop microphone and the Qt Multimedia player behind
// media::AudioInput and media::StreamPlayer of the current environment. When
// Qt Multimedia is not built in, the input reports "no microphone" and the
// player stays the scripted one.
void installMediaBackends();

} // namespace qtbackend
