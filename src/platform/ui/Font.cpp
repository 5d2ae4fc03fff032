/*
 * Builds font values from a family, size and weight, reading the weight out of a name's style
 * suffix where there is one. Line measures are left to TextMetrics.
 */
#include "Font.h"

#include "TextMetrics.h"

namespace ui {

Font::Font(std::string family, double size, Weight weight)
    : family_(std::move(family))
    , size_(size)
    , weight_(weight)
{
    // Reads the member, since the parameter has been moved from.
    name_ = family_.empty() ? (weight == Weight::Bold ? ".SystemFont-Bold" : ".SystemFont") : family_;
}

Font Font::monospacedDigitSystemFont(double size, Weight weight)
{
    Font f("", size, weight);
    f.monoDigits_ = true;
    return f;
}

Font Font::named(const std::string& name, double size)
{
    std::string family = name;
    Weight weight = Weight::Regular;
    // Splits at the first hyphen: "Arial-BoldMT" gives family "Arial" in bold. The style match is
    // case-sensitive.
    auto dash = name.find('-');
    if (dash != std::string::npos) {
        family = name.substr(0, dash);
        std::string style = name.substr(dash + 1);
        if (style.find("Bold") != std::string::npos || style.find("Heavy") != std::string::npos
            || style.find("Black") != std::string::npos)
            weight = Weight::Bold;
        else if (style.find("Medium") != std::string::npos)
            weight = Weight::Medium;
    }
    Font f(family, size, weight);
    // The constructor set the bare family; the full requested name is restored.
    f.name_ = name;
    return f;
}

Font Font::withSize(double size) const
{
    Font f = *this;
    f.size_ = size;
    return f;
}

double Font::lineHeight() const
{
    return TextMetrics::lineHeight(*this);
}

double Font::ascender() const
{
    return TextMetrics::ascender(*this);
}

} // namespace ui
