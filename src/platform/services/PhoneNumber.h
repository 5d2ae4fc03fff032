#pragma once

#include <string>
#include <string_view>

namespace services {

// A phone number in the one form the app compares, stores and dials,
// whatever way a person or another program wrote it: full-width digits as
// ASCII; blanks (no-break and ideographic ones too) and punctuation gone;
// a mainland number without "+86" or "0086" (a landline with its trunk 0,
// as people at home write it); "(0)" after a country code dropped, and read
// as the trunk 0 elsewhere; an extension ("转", "分机", "ext", "x", ",",
// ";ext=") kept apart from the number.
struct PhoneNumber {
    // Digits, "*" and "#", with a leading "+" for a number outside the mainland.
    std::string number;
    // Digits; empty for none.
    std::string extension;

    static PhoneNumber parse(std::string_view written);

    // The number alone, as numbers are compared.
    static std::string normalized(std::string_view written) { return parse(written).number; }

    // The number and its extension as the address book keeps them
    // ("01065521234;ext=12").
    std::string text() const;
    // What a dialler takes: the number, then a pause (",") and the
    // extension, so the extension is keyed once the call is answered.
    std::string dialString() const;
};

} // namespace services
