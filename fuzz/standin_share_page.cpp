// A shared square post is written into a web page from what its author
// typed: whatever the post holds (the input is its record as JSON), the page
// carries only the page's own markup, never markup of the post's.
#include "FuzzEnvironment.h"
#include "kit/data/model/DataItem.h"
#include "standin/WebPages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The tags the page itself writes.
bool ownTag(std::string_view rest)
{
    static const char* const kTags[] = { "!DOCTYPE", "html", "/html", "head", "/head", "meta", "title", "/title",
        "style", "/style", "body", "/body", "header", "/header", "h1", "/h1", "main", "/main", "p", "/p", "img" };
    for (const char* tag : kTags) {
        std::string_view name(tag);
        if (rest.substr(0, name.size()) == name
            && (rest.size() == name.size() || rest[name.size()] == '>' || rest[name.size()] == ' '))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::environment();
    auto post = DataItem::fromJSONString(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string page = WebPages::squarePost(post->isEmpty() ? nullptr : post.get());
    // Markup inside the page's style sheet is not looked at.
    std::size_t styleEnd = page.find("</style>");
    std::size_t from = styleEnd == std::string::npos ? 0 : styleEnd + 1;
    for (auto at = page.find('<', from); at != std::string::npos; at = page.find('<', at + 1))
        if (!ownTag(std::string_view(page).substr(at + 1)))
            __builtin_trap();
    return 0;
}
