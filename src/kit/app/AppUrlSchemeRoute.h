#pragma once

#include "kit/data/model/DataItem.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

class UIWebViewEx;

// The text of the key under which a web view's own bridge command hands the
// web view on to the later handlers of the same dispatch (`AppUrlSchemeCall::webView`).
inline constexpr const char* AppURLSchemeParamKeyForUIWebViewEx = "AppURLSchemeParamKeyForUIWebViewEx";

// One dispatch of an action address: its decoded parameters (texts) and, once
// a web view's own command has seen it, that web view.
struct AppUrlSchemeCall {
    DataItemPtr param;
    std::weak_ptr<UIWebViewEx> webView;
};

// An object that takes action addresses. Each route answers only the actions
// of its own fixed table; an action word never reaches anything by name.
class AppUrlSchemeRoute {
public:
    virtual ~AppUrlSchemeRoute() = default;
    // YES or NO from this route's handler of `action`; nullopt when it has none.
    virtual std::optional<bool> callAppAction(std::string_view action, AppUrlSchemeCall& call)
    {
        (void)action;
        (void)call;
        return std::nullopt;
    }
};

// A row of a route's table: the action word and the member that handles it.
template <class T> struct AppUrlSchemeAction {
    std::string_view action;
    bool (T::*handler)(AppUrlSchemeCall&);
};

// Looks `action` up in `table` and runs its handler on `target`.
template <class T>
std::optional<bool> callAppActionFromTable(
    T& target, std::span<const AppUrlSchemeAction<T>> table, std::string_view action, AppUrlSchemeCall& call)
{
    for (const auto& row : table)
        if (row.action == action)
            return (target.*row.handler)(call);
    return std::nullopt;
}
