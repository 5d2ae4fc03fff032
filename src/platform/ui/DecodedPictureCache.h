#pragma once

#include "Image.h"

#include <string>

namespace ui {

// Decoded copies of the package's pictures, one file a picture in a folder
// of the cache: reading pixels back costs a fraction of inflating and
// unfiltering the PNG again, which is most of what the login page does
// before its first frame (its 4 MB background, and some 5 ms more for its
// caption, input fields and avatar). A copy holds the pixels with the length
// and digest of the file they were decoded from, and a digest of the pixels:
// a copy of another version of the picture, a cut short or damaged one is
// not used, and the next decode writes it again.
class DecodedPictureCache {
public:
    // Pictures of fewer pixels (icons) decode in about the time it takes to
    // open and map a copy.
    static constexpr long long kMinimumPixels = 128 * 128;

    explicit DecodedPictureCache(std::string folder);

    // Whether `source` (a file's bytes) is a PNG large enough to keep.
    static bool worthKeeping(const std::string& source);

    // The picture kept for the package picture `name` decoded from `source`,
    // at `scale`; nullptr when there is none that matches `source` whole. Its
    // pixels are the copy's own, mapped and checked, not copied again: the
    // mapping goes with the last picture made from them.
    ImagePtr read(const std::string& name, const std::string& source, double scale) const;
    // Keeps the pixels of `image`, decoded from `source`, for `name`;
    // false when the folder takes no file (the picture is decoded next time).
    bool write(const std::string& name, const std::string& source, const Image& image) const;

    // The file that holds `name`'s copy.
    std::string pathFor(const std::string& name) const;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

} // namespace ui
