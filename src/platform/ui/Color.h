#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;

// An sRGB colour with alpha, components in 0...1. A colour may instead tile a
// pattern image (a background drawn from a picture).
class Color {
public:
    Color() = default; // clear
    Color(double r, double g, double b, double a = 1.0);

    // Components 0...255 and alpha 0...1.
    static Color rgb(int r, int g, int b, double a = 1.0);
    // 0xRRGGBB.
    static Color hex(std::uint32_t rgb, double a = 1.0);
    // "#RRGGBB", "RRGGBB", "#AARRGGBB" or "#RGB"; nullopt when malformed.
    static std::optional<Color> fromHexString(const std::string& text);
    static Color white(double w, double a = 1.0) { return { w, w, w, a }; }
    static Color fromPatternImage(std::shared_ptr<const Image> image);

    static Color clear() { return { 0, 0, 0, 0 }; }
    static Color black() { return { 0, 0, 0 }; }
    static Color white() { return { 1, 1, 1 }; }
    static Color gray() { return { 0.5, 0.5, 0.5 }; }
    static Color lightGray() { return { 2.0 / 3, 2.0 / 3, 2.0 / 3 }; }
    static Color darkGray() { return { 1.0 / 3, 1.0 / 3, 1.0 / 3 }; }
    static Color red() { return { 1, 0, 0 }; }
    static Color green() { return { 0, 1, 0 }; }
    static Color blue() { return { 0, 0, 1 }; }
    static Color yellow() { return { 1, 1, 0 }; }
    static Color orange() { return { 1, 0.5, 0 }; }

    double r() const { return r_; }
    double g() const { return g_; }
    double b() const { return b_; }
    double alpha() const { return a_; }
    Color withAlpha(double a) const;
    bool isClear() const { return a_ <= 0 && !pattern_; }
    const std::shared_ptr<const Image>& patternImage() const { return pattern_; }

    // 0xAARRGGBB, unpremultiplied.
    std::uint32_t argb() const;
    // "#RRGGBB" or "#RRGGBBAA" when not opaque.
    std::string hexString() const;

    friend bool operator==(const Color& x, const Color& y);

private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
    std::shared_ptr<const Image> pattern_;
};

} // namespace ui
