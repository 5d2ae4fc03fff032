#pragma once

#include "kit/data/model/DataItem.h"

#include <string>
#include <string_view>
#include <vector>

class AppUrlSchemeRoute;

// Action addresses: what web pages inside the application navigate to when
// they want the application to act ("orvapp:webview_exit_and_runcmd?cmd=...").
// An address is reduced to "action(k=v&k=v)", "action?k=v", "action#k=v" or a
// bare action, its values percent-decoded into a record, and the action is
// handed to the route's table, then to the application's (`URLCallBack`).
// Every dispatch answers YES only when a handler handled the action. A route
// is borrowed for the call and may be null.
class AppUrlScheme {
public:
    // "orvapp" first, then the package's own schemes.
    static std::vector<std::string> getAppNativeURLProtocols();
    // The package's own schemes (the "url-schemes" setting), in order.
    static std::vector<std::string> getAppURLProtocols();
    static std::vector<std::string>& getAppURLProtocols(std::vector<std::string>& list);

    static bool isAppNativeURI(std::string_view text);
    // YES when the text is empty or holds neither "?" nor "#".
    static bool isValidUrlSchemePrefix(std::string_view text);
    // The text without its scheme and path: "orvapp://a/act?x=1" gives "act?x=1".
    static std::string getBaseURI(std::string_view text);

    static bool parserAppURI(std::string_view text) { return parserAppURI(text, nullptr); }
    static bool parserAppURI(std::string_view text, AppUrlSchemeRoute* route);
    static bool parserAppNativeURI(std::string_view text, AppUrlSchemeRoute* route);
    // Splits a reduced text into action and parameter text and dispatches it.
    static bool processAppInternalURI(std::string_view text, AppUrlSchemeRoute* route);
    static bool processAppAction(std::string_view action, std::string_view paramString, AppUrlSchemeRoute* route);
    static bool callAppAction(std::string_view action, const DataItemPtr& param, AppUrlSchemeRoute* route);

    // YES for one or more word characters (letters, digits, "_").
    static bool isActionName(std::string_view text);
    // The record of "k=v&k=v": word-character keys, values up to the next "&",
    // never empty, percent-decoded (an undecodable value removes its key).
    static DataItemPtr paramsFromString(std::string_view paramString);
};
