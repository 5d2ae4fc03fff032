#pragma once

#include "Image.h"

#include <string>

namespace ui {

// Decoded copies of the package's large pictures, one file a picture in a
// folder of the cache: reading 4 MB of pixels back costs a fraction of
// inflating and unfiltering the PNG again, which is most of what the login
// page does before its first frame. A copy holds the pixels with the length
// and digest of the file they were decoded from, and a digest of the pixels:
// a copy of another version of the picture, a cut short or damaged one is
// not used, and the next decode writes it again.
class DecodedPictureCache {
public:
    // Pictures of fewer pixels decode about as fast as their copy reads.
    static constexpr long long kMinimumPixels = 512 * 1024;

    explicit DecodedPictureCache(std::string folder);

    // Whether `source` (a file's bytes) is a PNG large enough to keep.
    static bool worthKeeping(const std::string& source);

    // The picture kept for the package picture `name` decoded from `source`,
    // at `scale`; nullptr when there is none that matches `source` whole.
    ImagePtr read(const std::string& name, const std::string& source, double scale) const;
    // Keeps the pixels of `image`, decoded from `source`, for `name`;
    // false when the folder takes no file (the picture is decoded next time).
    bool write(const std::string& name, const std::string& source, const Image& image) const;

    // The file that holds `name`'s copy.
    std::string pathFor(const std::string& name) const;

private:
    std::string folder_;
};

} // namespace ui
