#include "AppUrlScheme.h"

#include "AppUrlSchemeRoute.h"
#include "URLCallBack.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

namespace {

constexpr std::string_view kNativeScheme = "orvapp";

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A control character (C0, DEL or C1) in a decoded value: "%00" would end the
// text early for a handler that passes it on as a C string, and line breaks
// could split what a handler writes; such a value is refused like an
// undecodable one. The text is valid UTF-8 here.
bool holdsControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        if (c == 0xc2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f)
                return true;
        }
    }
    return false;
}

// A matcher of `pattern` over `input`, which must outlive it; null when ICU
// refuses the pattern.
std::unique_ptr<icu::RegexMatcher> matcher(const char* pattern, const icu::UnicodeString& input)
{
    UErrorCode status = U_ZERO_ERROR;
    auto m = std::make_unique<icu::RegexMatcher>(icu::UnicodeString(pattern, -1, US_INV), input, 0, status);
    if (U_FAILURE(status))
        return nullptr;
    return m;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> splitSchemes(const std::string& text)
{
    std::vector<std::string> schemes;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string scheme = NSStringMisc::trim(std::string_view(text).substr(start, end - start));
        if (!scheme.empty())
            schemes.push_back(std::move(scheme));
        start = end + 1;
    }
    return schemes;
}

} // namespace

std::vector<std::string> AppUrlScheme::getAppNativeURLProtocols()
{
    std::vector<std::string> list { std::string(kNativeScheme) };
    return getAppURLProtocols(list);
}

std::vector<std::string> AppUrlScheme::getAppURLProtocols()
{
    std::vector<std::string> list;
    return getAppURLProtocols(list);
}

std::vector<std::string>& AppUrlScheme::getAppURLProtocols(std::vector<std::string>& list)
{
    for (auto& scheme : splitSchemes(AppSettings::current().appURLSchemes))
        list.push_back(std::move(scheme));
    return list;
}

bool AppUrlScheme::isAppNativeURI(std::string_view text)
{
    if (text.empty())
        return false;
    std::optional<std::string> base;
    for (const auto& scheme : getAppNativeURLProtocols()) {
        std::string prefix = scheme + ":";
        auto at = text.find(prefix);
        if (at == 0)
            return true;
        if (at != std::string_view::npos && isValidUrlSchemePrefix(text.substr(0, at)))
            return true;
        if (!base)
            base = getBaseURI(text);
        if (startsWith(*base, prefix))
            return true;
    }
    return false;
}

bool AppUrlScheme::isValidUrlSchemePrefix(std::string_view text)
{
    return text.find_first_of("?#") == std::string_view::npos;
}

std::string AppUrlScheme::getBaseURI(std::string_view text)
{
    if (text.empty())
        return {};
    auto cut = text.find('?');
    if (cut == std::string_view::npos)
        cut = text.find('#');
    if (cut == std::string_view::npos)
        cut = text.find('(');
    std::string_view head = text.substr(0, cut);
    std::size_t start = 0;
    if (auto colon = head.find(':'); colon != std::string_view::npos)
        start = colon + 1;
    auto slash = head.substr(start).rfind('/');
    if (slash != std::string_view::npos)
        return std::string(text.substr(start + slash + 1));
    return std::string(text.substr(start));
}

bool AppUrlScheme::parserAppURI(std::string_view text, AppUrlSchemeRoute* route)
{
    if (text.empty())
        return false;
    return processAppInternalURI(getBaseURI(text), route);
}

bool AppUrlScheme::parserAppNativeURI(std::string_view text, AppUrlSchemeRoute* route)
{
    if (text.empty())
        return false;
    for (const auto& scheme : getAppNativeURLProtocols())
        if (startsWith(text, scheme + ":"))
            return parserAppURI(text, route);
    return parserAppURI(getBaseURI(text), route);
}

bool AppUrlScheme::processAppInternalURI(std::string_view text, AppUrlSchemeRoute* route)
{
    std::string trimmed = NSStringMisc::trim(text);
    if (trimmed.empty())
        return false;
    std::string_view whole = trimmed;
    auto input = unicode(whole);
    if (auto m = matcher("^(\\w+)\\(([^\\)]+)\\)$", input)) {
        UErrorCode status = U_ZERO_ERROR;
        if (m->matches(status) && U_SUCCESS(status)) {
            std::string action = utf8(m->group(1, status));
            std::string params = utf8(m->group(2, status));
            if (U_SUCCESS(status))
                return processAppAction(action, params, route);
        }
    }
    auto split = whole.find('#');
    if (split == std::string_view::npos)
        split = whole.find('?');
    if (split == std::string_view::npos)
        return processAppAction(whole, {}, route);
    return processAppAction(whole.substr(0, split), whole.substr(split + 1), route);
}

bool AppUrlScheme::processAppAction(std::string_view action, std::string_view paramString, AppUrlSchemeRoute* route)
{
    if (!isActionName(action))
        return false;
    return callAppAction(action, paramsFromString(paramString), route);
}

bool AppUrlScheme::callAppAction(std::string_view action, const DataItemPtr& param, AppUrlSchemeRoute* route)
{
    if (action.empty() || action.find(':') != std::string_view::npos)
        return false;
    AppUrlSchemeCall call { param ? param : DataItem::create(), {} };
    if (route && route->callAppAction(action, call).value_or(false))
        return true;
    return URLCallBack::callAppAction(action, call).value_or(false);
}

bool AppUrlScheme::isActionName(std::string_view text)
{
    if (text.empty())
        return false;
    auto input = unicode(text);
    auto m = matcher("^\\w+$", input);
    UErrorCode status = U_ZERO_ERROR;
    return m && m->matches(status) && U_SUCCESS(status);
}

DataItemPtr AppUrlScheme::paramsFromString(std::string_view paramString)
{
    auto param = DataItem::create();
    if (paramString.empty())
        return param;
    auto input = unicode(paramString);
    auto m = matcher("(\\w+)=([^&]+)", input);
    if (!m)
        return param;
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status)) {
        std::string key = utf8(m->group(1, status));
        std::string value = utf8(m->group(2, status));
        if (U_FAILURE(status))
            break;
        auto decoded = NSStringMisc::urlDecoding(value);
        if (decoded && !holdsControlCharacter(*decoded))
            param->setString(*decoded, key);
        else
            param->remove(key);
    }
    return param;
}
