#pragma once

#include "AppUrlSchemeRoute.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The application's own action handlers, tried after the route of a dispatch.
// The application fills the table once at start-up; it is empty until then.
class URLCallBack {
public:
    using Handler = std::function<bool(AppUrlSchemeCall&)>;

    // Adds or replaces the handler of `action` (word characters only; other
    // words are refused and answer NO).
    static bool registerAction(const std::string& action, Handler handler);
    static void removeAction(const std::string& action);
    static bool hasAction(std::string_view action);
    // The handler's answer, or nullopt when no handler takes `action`.
    static std::optional<bool> callAppAction(std::string_view action, AppUrlSchemeCall& call);

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};
