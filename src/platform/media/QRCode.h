#pragma once

#include "platform/ui/Image.h"

#include <optional>
#include <string>

namespace media {

// QR codes through ZXing: drawing a text as a black-on-white code and
// reading a code back from a picture (camera frames, tests).
class QRCode {
public:
    // A square picture of `side` points at `scale` holding `text`, with a
    // quiet zone; nullptr for an empty text or when it cannot be encoded.
    static ui::ImagePtr imageForText(const std::string& text, double side, double scale);
    // The text of the first QR code found in `image`.
    static std::optional<std::string> decode(const ui::Image& image);
};

} // namespace media
