#pragma once

namespace qtbackend {

// Installs Qt's image readers and writers as ui::Image's codecs (PNG, JPEG,
// GIF and whatever else the Qt image plugins read). Safe to call again.
void installImageCodecs();

} // namespace qtbackend
