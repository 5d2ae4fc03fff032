/*
 * Turns dates and colours into text and back. Date output goes through one strict formatter
 * factory, except the default current-time text, which is built from the C library's local time;
 * the current moment comes from the environment's clock, so both follow a replaced clock. Reading
 * a date tries several patterns in turn. Reading a colour normalises the text, looks for a known
 * name and only then parses hex digits, falling back to the caller's default.
 */
#include "NSString+Conversion.h"

#include "NSString+Check.h"
#include "NSString+Misc.h"
#include "platform/os/Clock.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

std::string NSStringFromInt(int value)
{
    return std::to_string(value);
}

namespace NSStringConversion {

namespace {

os::DateFormatter formatter(std::string_view pattern)
{
    // Strict parsing makes a text that does not fit the pattern fail, which toDate relies on to
    // move on to its next reader.
    return os::DateFormatter(pattern, { .lenient = false });
}

std::string format(std::string_view pattern, Date date)
{
    return formatter(pattern).format(date);
}

Date now()
{
    double wall = os::Environment::current().clock().wallTime();
    // The wall time is in seconds with a fraction; the cast drops whatever is finer than the
    // system clock's tick.
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(wall)));
}

// The value of a group of hex digits, read up to its first other character;
// nullopt when it does not begin with one.
std::optional<unsigned> hexGroup(std::string_view group)
{
    // "1g" gives 1, while "g1" gives nullopt because no digit came first.
    unsigned value = 0;
    std::size_t digits = 0;
    for (char c : group) {
        // Only lower-case letters count as digits here, so the caller must lower-case the text
        // beforehand.
        int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (v < 0)
            break;
        value = value * 16 + static_cast<unsigned>(v);
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// Colour names, tested by containment in this order: "darkgray" and
// "lightgray" come before "gray".
struct NamedColor {
    std::string_view name;
    ui::Color color;
};

const std::vector<NamedColor>& namedColors()
{
    static const std::vector<NamedColor> table = {
        { "grouptableviewbackgroundcolor", ui::Color(239.0 / 255, 239.0 / 255, 244.0 / 255) },
        { "black", ui::Color::black() },
        { "darkgray", ui::Color::darkGray() },
        { "lightgray", ui::Color::lightGray() },
        { "white", ui::Color::white() },
        { "gray", ui::Color::gray() },
        { "red", ui::Color::red() },
        { "green", ui::Color::green() },
        { "blue", ui::Color::blue() },
        { "cyan", ui::Color(0, 1, 1) },
        { "yellow", ui::Color::yellow() },
        { "magenta", ui::Color(1, 0, 1) },
        { "orange", ui::Color::orange() },
        { "purple", ui::Color(0.5, 0, 0.5) },
        { "brown", ui::Color(0.6, 0.4, 0.2) },
        { "clear", ui::Color::clear() },
    };
    return table;
}

} // namespace

std::string stringFromDate(Date date)
{
    return format("yyyy-MM-dd HH:mm:ss zzz", date);
}

std::string stringFromCurrentDate()
{
    return stringFromDate(now());
}

std::string currentDateByFormat()
{
    std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local {};
    // localtime_r fills the caller's own struct, so concurrent calls do not overwrite a shared
    // result as they could with localtime.
    localtime_r(&t, &local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

std::string currentDateByFormat(std::string_view pattern)
{
    if (pattern.empty())
        return currentDateByFormat();
    return format(pattern, now());
}

std::optional<Date> toDate(std::string_view text)
{
    // The three readers are made once per thread and reused.
    thread_local const auto day = formatter("yyyy-MM-dd");
    thread_local const auto full = formatter("yyyy-MM-dd HH:mm:ss zzz");
    thread_local const auto monthDay = formatter("MM月dd日");
    // The size is in bytes. "MM月dd日" also takes 10, as each Chinese character is 3 bytes, so such
    // a text fails the day reader first and reaches monthDay last.
    if (text.size() <= 10) {
        if (auto date = day.parse(text))
            return date;
    }
    if (auto date = full.parse(text))
        return date;
    return monthDay.parse(text);
}

ui::Color toColor(std::string_view text)
{
    return toColorWithDefaultColor(text, ui::Color::black());
}

ui::Color toColorWithDefaultColor(std::string_view text, const ui::Color& defaultColor)
{
    // Trimming keeps outer spaces from upsetting the prefix and length tests below, and
    // lower-casing lets names, "0X" and hex digits match in either case.
    std::string s = NSStringMisc::trim(text);
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name found anywhere in the text wins before hex is tried. "dark gray" with a space does
    // not contain "darkgray", so it ends at "gray".
    for (const auto& named : namedColors())
        if (s.find(named.name) != std::string::npos)
            return named.color;

    // The prefix is optional: "ff0000" reads the same as "#ff0000".
    std::string_view digits(s);
    if (digits.substr(0, 2) == "0x")
        digits.remove_prefix(2);
    else if (digits.substr(0, 1) == "#")
        digits.remove_prefix(1);
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return defaultColor;
    // Up to four digits means one digit per component, otherwise two; 3 and 6 digits give three
    // groups, 4 and 8 give four.
    std::size_t width = n <= 4 ? 1 : 2;
    unsigned values[4] = {};
    std::size_t groups = n / width;
    for (std::size_t i = 0; i < groups; ++i) {
        auto v = hexGroup(digits.substr(i * width, width));
        if (!v)
            return defaultColor;
        // Multiplying by 17 doubles the digit: "8" becomes 8 * 17 = 136, which is 0x88, and "f"
        // becomes 255.
        values[i] = width == 1 ? *v * 17 : *v;
    }
    unsigned a = 255, r, g, b;
    if (groups == 3) {
        r = values[0], g = values[1], b = values[2];
    } else {
        // With four groups alpha comes first: "#80ff0000" gives a = 128, r = 255, g = 0, b = 0.
        a = values[0], r = values[1], g = values[2], b = values[3];
    }
    auto unit = [](unsigned v) { return static_cast<double>(static_cast<float>(v) / 255.0f); };
    return ui::Color(unit(r), unit(g), unit(b), unit(a));
}

std::optional<std::string> fromColor(const std::optional<ui::Color>& color)
{
    if (!color)
        return std::nullopt;
    // Components are cut down, not rounded: 0.5 * 255 = 127.5 gives 127, written "7f". The mask
    // keeps each value to two hex digits, so a component outside 0 to 1 wraps instead of being
    // clamped.
    auto byte = [](double component) {
        auto v = static_cast<long>(std::floor(component * 255));
        return static_cast<unsigned>(v) & 0xff;
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(color->r()), byte(color->g()), byte(color->b()));
    std::string out(buffer);
    // An alpha of 0.5 becomes 127, so the transparency is 128 and "80" is appended; an alpha of 1
    // gives 0 and adds nothing.
    unsigned transparency = 255 - byte(color->alpha());
    if (transparency != 0) {
        std::snprintf(buffer, sizeof buffer, "%02x", transparency & 0xff);
        out += buffer;
    }
    return out;
}

std::string toUtf8Data(std::string_view text)
{
    return std::string(text);
}

} // namespace NSStringConversion
