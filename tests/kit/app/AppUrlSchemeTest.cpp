/*
 * Checks the path of an app address: it is recognised by its scheme, reduced to the text after the
 * path, split into an action and decoded parameters, and dispatched first to a route's table and
 * then to the handlers the application registered. The recording route keeps each call it gets.
 * One of its handlers accepts and the other declines, which shows where a dispatch ends and where
 * it goes on.
 */
#include "kit/app/AppUrlScheme.h"
#include "kit/app/AppUrlSchemeRoute.h"
#include "kit/app/URLCallBack.h"
#include "kit/constant/AppSettings.h"

#include "support/EnvironmentTest.h"

#include <span>
#include <vector>

namespace {

// A route whose table holds two actions; it records what reached them.
class RecordingRoute : public AppUrlSchemeRoute {
public:
    std::optional<bool> callAppAction(std::string_view action, AppUrlSchemeCall& call) override
    {
        // Only names listed here lead to a method; being a public member of the route is not
        // enough.
        static constexpr AppUrlSchemeAction<RecordingRoute> kTable[] = {
            { "open", &RecordingRoute::open },
            { "decline", &RecordingRoute::decline },
        };
        return callAppActionFromTable<RecordingRoute>(*this, kTable, action, call);
    }
    bool open(AppUrlSchemeCall& call)
    {
        // Keeps the shared record itself, so a test can compare it by identity with the one
        // another handler received.
        calls.push_back({ "open", call.param });
        return true;
    }
    bool decline(AppUrlSchemeCall& call)
    {
        calls.push_back({ "decline", call.param });
        // False means not handled, which lets the dispatch go on to the application's handler for
        // this action.
        return false;
    }
    // Not in the table: an address naming it must not reach it.
    bool callAppActionFromTableForTesting(AppUrlSchemeCall&)
    {
        // An entry with this name in the calls would mean that the table was bypassed.
        calls.push_back({ "unlisted", nullptr });
        return true;
    }

    struct Call {
        std::string action;
        DataItemPtr param;
    };
    std::vector<Call> calls;
};

class AppUrlSchemeTest : public testing_support::EnvironmentTest { };

TEST_F(AppUrlSchemeTest, SchemesStartWithTheKitsOwn)
{
    EXPECT_EQ(AppUrlScheme::getAppNativeURLProtocols(), (std::vector<std::string> { "orvapp", "quillmere" }));
    // The setting is split at commas, trimmed and freed of blank entries, so these three parts
    // give two schemes.
    AppSettings::current().set("url-schemes", " first, ,second ");
    EXPECT_EQ(AppUrlScheme::getAppURLProtocols(), (std::vector<std::string> { "first", "second" }));
    std::vector<std::string> list { "x" };
    // This overload appends to the caller's list and returns that same list; the compared
    // addresses prove that it is no copy, and the "x" stays in front.
    EXPECT_EQ(&AppUrlScheme::getAppURLProtocols(list), &list);
    EXPECT_EQ(list, (std::vector<std::string> { "x", "first", "second" }));
    EXPECT_EQ(AppUrlScheme::getAppNativeURLProtocols().front(), "orvapp");
}

TEST_F(AppUrlSchemeTest, ReductionDropsSchemeAndPath)
{
    // The text is cut after the last slash that stands before any "?" or "#", so the slash in
    // "a=1/2" cuts nothing. Without a slash the cut comes after the scheme's colon. A text that
    // ends at the cut, such as "a/b/", leaves an empty result.
    struct Case {
        const char* text;
        const char* base;
    } cases[] = {
        { "", "" },
        { "orvapp://webview_exit_and_runcmd?cmd=x", "webview_exit_and_runcmd?cmd=x" },
        { "orvapp:webview_exit_and_runcmd?cmd=x", "webview_exit_and_runcmd?cmd=x" },
        { "orvapp://a/b/act(k=v)", "act(k=v)" },
        { "https://www.example.com/path/page.html?a=1/2", "page.html?a=1/2" },
        { "act#k=v", "act#k=v" },
        { "?x=1", "?x=1" },
        { "plain", "plain" },
        { "orvapp:", "" },
        { "a/b/", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUrlScheme::getBaseURI(c.text), c.base) << c.text;
}

TEST_F(AppUrlSchemeTest, ActionAddressTest)
{
    // The scheme with its colon is searched for in the part before the query and the fragment,
    // which is why it is also found within a path. The comparison respects case, and a scheme
    // without the colon does not count.
    struct Case {
        const char* text;
        bool action;
    } cases[] = {
        { "", false },
        { "orvapp:act", true },
        { "orvapp://act?x=1", true },
        { "quillmere:act", true },
        { "x-orvapp:act", true }, // "orvapp:" before any "?" or "#"
        { "https://host/path/orvapp:act", true },
        { "https://host/page?u=orvapp:act", false }, // only in the query
        { "https://host/page#orvapp:act", false },
        { "https://www.example.com/", false },
        { "ORVAPP:act", false },
        { "orvapp", false },
        { "javascript:alert(1)", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUrlScheme::isAppNativeURI(c.text), c.action) << c.text;
    EXPECT_TRUE(AppUrlScheme::isValidUrlSchemePrefix(""));
    EXPECT_FALSE(AppUrlScheme::isValidUrlSchemePrefix("a#b"));
}

TEST_F(AppUrlSchemeTest, ParametersAreParsedAndDecoded)
{
    // An empty value drops its key, a later duplicate replaces the earlier one, and "+" stays a
    // plus sign. A value that is not valid UTF-8 after decoding goes as well. In "k=1&k=%00" the
    // bad second value removes the key altogether instead of leaving the 1. A leading "-" is
    // stripped from a key, while an action name with "-" or with nothing between its brackets is
    // not dispatched.
    struct Case {
        const char* reduced;
        bool dispatched;
        std::vector<std::pair<std::string, std::string>> params;
    } cases[] = {
        { "open(a=1&b=2)", true, { { "a", "1" }, { "b", "2" } } },
        { "open?a=1&b=&c=3", true, { { "a", "1" }, { "c", "3" } } },
        { "open#a=1", true, { { "a", "1" } } },
        { "open", true, {} },
        { "  open?a=1  ", true, { { "a", "1" } } },
        { "open?v=a%20b&p=a+b", true, { { "v", "a b" }, { "p", "a+b" } } },
        { "open?k=1&k=2", true, { { "k", "2" } } },
        { "open?name=%E5%90%8D%E5%AD%97", true, { { "name", "名字" } } },
        { "open?bad=%FF&ok=1", true, { { "ok", "1" } } },
        // A value that decodes to a control character goes with its key.
        { "open?nul=%00&ok=1", true, { { "ok", "1" } } },
        { "open?cut=abc%00def&ok=1", true, { { "ok", "1" } } },
        { "open?line=a%0D%0Ab&tab=%09&del=%7F&ok=1", true, { { "ok", "1" } } },
        { "open?c1=%C2%85&ok=1", true, { { "ok", "1" } } },
        { "open?k=1&k=%00", true, {} },
        { "open(cmd=%00)", true, {} },
        { "open?nbsp=%C2%A0&ok=1", true, { { "nbsp", "\xc2\xa0" }, { "ok", "1" } } },
        { "open?-x=1&y=2", true, { { "x", "1" }, { "y", "2" } } },
        { "open()", false, {} },
        { "open?x=1#y", false, {} }, // "#" splits first: the action text is "open?x=1"
        { "op-en?x=1", false, {} },
        { "", false, {} },
        { "   ", false, {} },
    };
    for (const auto& c : cases) {
        // A fresh route for each case, so its calls can only come from this address.
        RecordingRoute route;
        EXPECT_EQ(AppUrlScheme::processAppInternalURI(c.reduced, &route), c.dispatched) << c.reduced;
        if (!c.dispatched) {
            EXPECT_TRUE(route.calls.empty()) << c.reduced;
            // There is no recorded call to look at, and reading the first one below would go past
            // the end.
            continue;
        }
        ASSERT_EQ(route.calls.size(), 1u) << c.reduced;
        const auto& param = *route.calls[0].param;
        // The size is compared as well, because looking up the expected keys alone would not show
        // a key that should have been dropped.
        EXPECT_EQ(param.size(), c.params.size()) << c.reduced;
        for (const auto& [key, value] : c.params)
            EXPECT_EQ(param.getString(key), value) << c.reduced << " " << key;
    }
}

TEST_F(AppUrlSchemeTest, OnlyTheTableReachesHandlers)
{
    RecordingRoute route;
    EXPECT_TRUE(AppUrlScheme::parserAppURI("orvapp:open?x=1", &route));
    // The method exists and is public, yet the address fails because the table does not list it.
    EXPECT_FALSE(AppUrlScheme::parserAppURI("orvapp:callAppActionFromTableForTesting", &route));
    EXPECT_FALSE(AppUrlScheme::parserAppURI("orvapp:callAppAction", &route));
    // The name must match a table entry exactly; a trailing colon is not stripped.
    EXPECT_FALSE(AppUrlScheme::callAppAction("open:", DataItem::create(), &route));
    EXPECT_FALSE(AppUrlScheme::callAppAction("", DataItem::create(), &route));
    EXPECT_FALSE(AppUrlScheme::parserAppURI("", &route));
    EXPECT_FALSE(AppUrlScheme::parserAppURI("orvapp:open?x=1", nullptr)) << "no route, no application handler";
    // Of the seven attempts only the first reached a handler.
    ASSERT_EQ(route.calls.size(), 1u);
    EXPECT_EQ(route.calls[0].action, "open");
}

TEST_F(AppUrlSchemeTest, ApplicationHandlersComeAfterTheRoute)
{
    std::vector<DataItemPtr> seen;
    // A name with a space in it is refused at registration.
    EXPECT_FALSE(URLCallBack::registerAction("bad word", [](AppUrlSchemeCall&) { return true; }));
    EXPECT_TRUE(URLCallBack::registerAction("decline", [&](AppUrlSchemeCall& call) {
        seen.push_back(call.param);
        return true;
    }));
    RecordingRoute route;
    EXPECT_TRUE(AppUrlScheme::parserAppURI("orvapp:decline?a=1", &route));
    // The route was asked first and declined; its call is recorded even though the application's
    // handler gave the final answer.
    ASSERT_EQ(route.calls.size(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], route.calls[0].param) << "the application's handler gets the same record";

    // A route that handles the action ends the dispatch.
    URLCallBack::registerAction("open", [&](AppUrlSchemeCall& call) {
        seen.push_back(call.param);
        return true;
    });
    EXPECT_TRUE(AppUrlScheme::parserAppURI("orvapp:open", &route));
    // Still one: the route accepted "open", so the application's handler of the same name was not
    // asked.
    EXPECT_EQ(seen.size(), 1u);

    // Without a route the registered handler is reached directly, and once it is removed nothing
    // is left to handle the action.
    EXPECT_TRUE(AppUrlScheme::parserAppURI("orvapp:open", nullptr));
    EXPECT_EQ(seen.size(), 2u);
    URLCallBack::removeAction("open");
    EXPECT_FALSE(URLCallBack::hasAction("open"));
    EXPECT_FALSE(AppUrlScheme::parserAppURI("orvapp:open", nullptr));
}

TEST_F(AppUrlSchemeTest, NativeParserReducesForeignAddressesTwice)
{
    RecordingRoute route;
    // The native parser takes an address with the app's scheme, a bare action and a web address
    // alike, and brings each down to the action with its parameters.
    EXPECT_TRUE(AppUrlScheme::parserAppNativeURI("orvapp://x/open?a=1", &route));
    EXPECT_TRUE(AppUrlScheme::parserAppNativeURI("open(a=2)", &route));
    EXPECT_TRUE(AppUrlScheme::parserAppNativeURI("https://h/p/q/open?a=3", &route));
    EXPECT_FALSE(AppUrlScheme::parserAppNativeURI("", &route));
    ASSERT_EQ(route.calls.size(), 3u);
    // The third call came from the web address; its a=3 shows that host and path were dropped and
    // the query kept.
    EXPECT_EQ(route.calls[2].param->getString("a"), "3");
}

} // namespace
