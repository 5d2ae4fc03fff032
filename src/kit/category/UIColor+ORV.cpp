/*
 * Hands a present colour text to the string conversion and lets a missing one through as nullopt.
 */
#include "UIColor+ORV.h"

#include "NSString+Conversion.h"

namespace UIColorORV {

std::optional<ui::Color> fromString(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return NSStringConversion::toColor(*text);
}

} // namespace UIColorORV
