#pragma once

#include "DecodedPictureCache.h"
#include "Image.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ui {

// Pictures of the app package by name ("login/login_page_bg.png", relative
// to the resources folder), kept once loaded. The screen-scale variant
// ("name@2x.png") is taken when it exists. One cache per environment.
class NamedImages {
public:
    // The screen scale of the desktop window.
    static constexpr double kScreenScale = 2;

    // The picture, or nullptr when the package holds none under that name or
    // it cannot be decoded. Names that are absolute or step out with ".."
    // find nothing.
    static ImagePtr image(const std::string& name);

    // A relative name that stays inside the package (no ".." step).
    static bool isPackageName(const std::string& name);

    ImagePtr load(const std::string& name);

    // Pictures from 128 x 128 pixels are kept decoded in `folder` (under the app's cache
    // folder) and read back from there at the next start; without it every
    // start decodes them.
    void keepDecodedCopies(const std::string& folder);
    // The folder of the decoded copies; "" when none are kept.
    std::string decodedCopiesFolder();

private:
    std::mutex mutex_;
    std::map<std::string, ImagePtr> cache_;
    std::optional<DecodedPictureCache> decodedCopies_;
};

} // namespace ui
