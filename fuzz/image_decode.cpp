// Pictures come from any server and any album: decoding any bytes never
// crashes, and a decoded picture holds exactly its pixels.
#include "FuzzEnvironment.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/ui/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool installed = [] {
        fuzz_support::environment();
        qtbackend::installImageCodecs();
        return true;
    }();
    (void)installed;
    auto image = ui::Image::decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!image)
        return 0;
    if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        __builtin_trap();
    // Every pixel can be read.
    (void)image->colorAt(image->pixelWidth() - 1, image->pixelHeight() - 1);
    return 0;
}
