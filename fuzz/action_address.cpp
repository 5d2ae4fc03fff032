// Action addresses come from web pages: reducing, testing and dispatching
// any text answers YES or NO and never crashes.
#include "FuzzEnvironment.h"
#include "kit/app/AppUrlScheme.h"
#include "kit/app/AppUrlSchemeRoute.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Takes every action and checks what reaches it.
class CheckingRoute : public AppUrlSchemeRoute {
public:
    std::optional<bool> callAppAction(std::string_view action, AppUrlSchemeCall& call) override
    {
        if (!AppUrlScheme::isActionName(action) || !call.param)
            __builtin_trap();
        for (const auto& [key, value] : call.param->toDictionary()) {
            std::string text = value.asString();
            if (!AppUrlScheme::isActionName(key) || text.empty())
                __builtin_trap();
            // No value reaches a handler with a control character in it.
            for (unsigned char c : text)
                if (c < 0x20 || c == 0x7f)
                    __builtin_trap();
        }
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::environment();
    std::string text(reinterpret_cast<const char*>(data), size);
    CheckingRoute route;
    (void)AppUrlScheme::isAppNativeURI(text);
    std::string base = AppUrlScheme::getBaseURI(text);
    if (base.size() > text.size())
        __builtin_trap();
    (void)AppUrlScheme::parserAppNativeURI(text, &route);
    (void)AppUrlScheme::processAppInternalURI(text, &route);
    return 0;
}
