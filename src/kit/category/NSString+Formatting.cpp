/*
 * Cleans simple HTML by plain text replacement and formats byte counts. The HTML and indent
 * functions are chains of replaceAll calls, each working on the previous result, so the order of
 * the steps decides the outcome. No HTML is parsed: only the exact spellings listed are matched.
 */
#include "NSString+Formatting.h"

#include <cmath>
#include <cstdio>

namespace NSStringFormatting {

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position without moving pos, so the loop would not
    // end.
    if (from.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        auto hit = text.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos);
        out.append(to);
        // The search resumes after the match, so inserted text is not scanned again within the
        // same call.
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string html2text(std::string_view text)
{
    std::string s(text);
    s = replaceAll(std::move(s), "&nbsp;", " ");
    s = replaceAll(std::move(s), "\r\n", "\n");
    for (std::string_view tag : { "<br>", "<BR>", "<br />", "<BR />" })
        s = replaceAll(std::move(s), tag, "\n");
    for (std::string_view tag : { "<b>", "<B>", "</b>", "</B>" })
        s = replaceAll(std::move(s), tag, " ");
    return s;
}

std::string striptags(std::string_view text)
{
    std::string s(text);
    // "\r\n" comes before its single characters so that one line break becomes one space, not two.
    for (std::string_view from : { "&nbsp;", "\r\n", "\n", "\r", "<br>", "<BR>", "<br />", "<BR />" })
        s = replaceAll(std::move(s), from, " ");
    // One pass halves a run of spaces: four become two, and the second pass makes that one.
    s = replaceAll(std::move(s), "  ", " ");
    s = replaceAll(std::move(s), "  ", " ");
    // Decoding "&amp;" last keeps "&amp;nbsp;" as the visible text "&nbsp;" instead of turning it
    // into a space.
    return replaceAll(std::move(s), "&amp;", "&");
}

std::string textindent(std::string_view text)
{
    return "    " + replaceAll(std::string(text), "\n", "\n    ");
}

std::string fromFileSize(std::int64_t bytes)
{
    char buffer[64];
    if (bytes < 1)
        return "0 byte";
    if (bytes <= 1023) {
        std::snprintf(buffer, sizeof buffer, "%lld bytes", static_cast<long long>(bytes));
        return buffer;
    }
    double n = static_cast<double>(bytes);
    const char* unit = "KB";
    // The factor 100 keeps two decimals through the later trunc: 1536 bytes give 150, shown as
    // "1.50 KB", and 1048575 bytes stay "1023.99 KB" instead of rounding up to 1024.00.
    double scaled = n * 100 / 1024;
    if (bytes >= 1048576 && bytes <= 1073741823) {
        unit = "MB";
        scaled = n * 100 / 1024 / 1024;
    } else if (bytes > 1073741823) {
        unit = "GB";
        scaled = n * 100 / 1024 / 1024 / 1024;
    }
    std::snprintf(buffer, sizeof buffer, "%.02f %s", std::trunc(scaled) / 100, unit);
    return buffer;
}

} // namespace NSStringFormatting
