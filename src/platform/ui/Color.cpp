/*
 * Holds colours as clamped doubles and converts them to and from 8-bit channels and hex text.
 * Equality goes through the packed 8-bit form, so colours that round to the same bytes are equal.
 */
#include "Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
int byte(double v)
{
    return static_cast<int>(std::lround(clamp01(v) * 255.0));
}

} // namespace

Color::Color(double r, double g, double b, double a)
    : r_(clamp01(r))
    , g_(clamp01(g))
    , b_(clamp01(b))
    , a_(clamp01(a))
{
}

Color Color::rgb(int r, int g, int b, double a)
{
    return { r / 255.0, g / 255.0, b / 255.0, a };
}

Color Color::hex(std::uint32_t v, double a)
{
    return rgb(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), a);
}

std::optional<Color> Color::fromHexString(const std::string& text)
{
    std::string s = text;
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    // The unsigned char parameter matters, since isxdigit is undefined for negative values other
    // than EOF.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    std::uint32_t v = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
    switch (s.size()) {
    case 3:
        // Times 17 repeats the digit: 0xA is 10, and 170 is 0xAA.
        return rgb(int((v >> 8) & 0xf) * 17, int((v >> 4) & 0xf) * 17, int(v & 0xf) * 17);
    case 6:
        return hex(v);
    case 8:
        // Alpha is the top byte here: 80FF0000 is red with alpha 128 / 255.
        return hex(v & 0xffffff, ((v >> 24) & 0xff) / 255.0);
    default:
        return std::nullopt;
    }
}

Color Color::fromPatternImage(std::shared_ptr<const Image> image)
{
    // The components stay opaque black, which is what argb and hexString report for a pattern.
    Color c(0, 0, 0, 1);
    c.pattern_ = std::move(image);
    return c;
}

Color Color::withAlpha(double a) const
{
    Color c = *this;
    c.a_ = clamp01(a);
    return c;
}

std::uint32_t Color::argb() const
{
    return (std::uint32_t(byte(a_)) << 24) | (std::uint32_t(byte(r_)) << 16) | (std::uint32_t(byte(g_)) << 8)
        | std::uint32_t(byte(b_));
}

std::string Color::hexString() const
{
    char buf[16];
    if (byte(a_) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r_), byte(g_), byte(b_));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r_), byte(g_), byte(b_), byte(a_));
    return buf;
}

bool operator==(const Color& x, const Color& y)
{
    // Patterns compare by pointer, not by picture.
    return x.argb() == y.argb() && x.pattern_ == y.pattern_;
}

} // namespace ui
