#pragma once

namespace qtbackend {

// Installs Qt's image readers and writers as ui::Image's codecs (PNG, JPEG,
// GIF and whatever else the Qt image plugins read). Safe to call again.
void installImageCodecs();

// Qt scales and converts large pictures on its global thread pool, whose idle
// threads otherwise end only during static destruction. Ends them now; call
// before leaving main.
void endPictureWorkers();

} // namespace qtbackend
