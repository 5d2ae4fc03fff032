#pragma once

#include "platform/ui/Image.h"

#include <string_view>

// What the image catalogues share: a catalogue picture is "<folder><name>.png"
// found through the kit's skin lookup.
namespace ImageCatalogue {

ui::ImagePtr picture(std::string_view folder, std::string_view name);

} // namespace ImageCatalogue
