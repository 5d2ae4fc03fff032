// Pages come from any web server: reading a title and text out of any bytes
// never crashes and keeps the text within its cap.
#include "kit/view/WebPageLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ui::WebPage page = WebPageLoader::readPage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (page.text.size() > WebPageLoader::kMaxTextBytes)
        __builtin_trap();
    return 0;
}
