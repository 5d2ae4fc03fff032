#include "PhoneNumber.h"

#include "platform/os/Text.h"

#include <cctype>

namespace services {

namespace {

// The text with every character a number can hold in ASCII: full-width
// forms as their ASCII twins, the Chinese words for an extension as "x",
// and every other character (blanks of any kind, dashes, dots, other
// scripts) as a blank.
std::string asciiOf(std::string_view written)
{
    std::string ascii;
    const std::u16string units = os::toUtf16(written);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (unit >= 0xFF01 && unit <= 0xFF5E)
            unit = char16_t(unit - 0xFEE0);
        if (unit < 0x80) {
            ascii += char(std::tolower(int(unit)));
        } else if (unit == u'转') {
            ascii += 'x';
        } else if (unit == u'分' && i + 1 < units.size() && units[i + 1] == u'机') {
            ascii += 'x';
            ++i;
        } else {
            ascii += ' ';
        }
    }
    return ascii;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    for (char c : text)
        if (isDigit(c))
            digits += c;
    return digits;
}

} // namespace

PhoneNumber PhoneNumber::parse(std::string_view written)
{
    std::string text = asciiOf(written);
    if (text.starts_with("tel:"))
        text.erase(0, 4);
    PhoneNumber phone;
    // An address's parameters: ";ext=" names the extension, the others
    // (";phone-context=", ";isub=") are no part of the number.
    // A bare ";" before digits is a dialler's wait (Android writes it so):
    // what follows is the extension, as after ",".
    for (std::size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 1)) {
        const std::size_t next = text.find_first_not_of(' ', at + 1);
        if (next != std::string::npos && isDigit(text[next]))
            text[at] = ',';
    }
    if (auto semicolon = text.find(';'); semicolon != std::string::npos) {
        const std::string params = text.substr(semicolon);
        text.erase(semicolon);
        if (auto ext = params.find(";ext="); ext != std::string::npos)
            phone.extension = digitsOf(params.substr(ext + 5, params.find(';', ext + 1) - ext - 5));
    }
    // The extension after its word or the dialler's pause ("," or "p") or
    // wait ("w").
    std::size_t marker = std::string::npos;
    for (std::string_view word : { "ext", "x", ",", "p", "w" }) {
        const std::size_t at = text.find(word);
        if (at != std::string::npos && at < marker)
            marker = at;
    }
    if (marker != std::string::npos) {
        if (phone.extension.empty())
            phone.extension = digitsOf(text.substr(marker));
        text.erase(marker);
    }
    // What is left: a leading "+", digits, "*", "#" and "(0)".
    std::string kept;
    bool international = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && kept.empty() && !international) {
            international = true;
        } else if (c == '(' && text.compare(i, 3, "(0)") == 0) {
            // "+44 (0)20": the trunk 0 is not dialled after a country code.
            if (!(international || kept.starts_with("00")))
                kept += '0';
            i += 2;
        } else if (isDigit(c) || c == '*' || c == '#') {
            kept += c;
        }
    }
    if (!international && kept.starts_with("00")) {
        international = true;
        kept.erase(0, 2);
    }
    if (!international) {
        phone.number = kept;
        return phone;
    }
    if (!kept.starts_with("86")) {
        phone.number = kept.empty() ? std::string() : "+" + kept;
        return phone;
    }
    // A mainland number: a mobile number and a service number (the short
    // 1xxxx and 95xxx/96xxx lines, the 400 and 800 lines) as they are, a
    // landline with its trunk 0.
    std::string national = kept.substr(2);
    const bool mobile = national.size() == 11 && national[0] == '1';
    // (a Beijing landline "10 6552 1234" and a Ningxia one "951 ..." are longer).
    const bool shortLine = (national.size() <= 5 && national.starts_with("1"))
        || (national.size() <= 8 && (national.starts_with("95") || national.starts_with("96")));
    const bool service
        = shortLine || (national.size() == 10 && (national.starts_with("400") || national.starts_with("800")));
    if (!mobile && !service && !national.empty() && national[0] != '0')
        national.insert(0, "0");
    phone.number = national;
    return phone;
}

std::string PhoneNumber::text() const
{
    return extension.empty() ? number : number + ";ext=" + extension;
}

std::string PhoneNumber::dialString() const
{
    if (number.empty())
        return {};
    return extension.empty() ? number : number + "," + extension;
}

} // namespace services
