// Phone numbers as people type them and as other programs write them, in
// the one form the app compares, stores and dials them in. Beside each row
// stands what libphonenumber (python3-phonenumbers, region CN) makes of the
// same text as E.164; every row it reads is the same number here.

#include "platform/services/PhoneNumber.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using services::PhoneNumber;

// The number in E.164, as the reference writes it, from the app's form.
std::string e164Of(const PhoneNumber& phone)
{
    if (phone.number.empty() || phone.number.find_first_of("*#") != std::string::npos)
        return "(none)";
    std::string number = phone.number;
    if (!number.starts_with("+"))
        number = "+86" + (number.starts_with("0") ? number.substr(1) : number);
    return phone.extension.empty() ? number : number + ";ext=" + phone.extension;
}

TEST(PhoneNumber, NumbersAsPeopleWriteThemTakeOneForm)
{
    struct Case {
        const char* written;
        const char* number;
        const char* extension;
        const char* dialled;
        const char* reference; // libphonenumber's E.164; "(none)" where it reads no number
    };
    const Case cases[] = {
        { "13800138000", "13800138000", "", "13800138000", "+8613800138000" },
        { "138 0013 8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "138-0013-8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "138.0013.8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "１３８００１３８０００", "13800138000", "", "13800138000", "+8613800138000" },
        { "１３８－００１３－８０００", "13800138000", "", "13800138000", "+8613800138000" },
        { "138\u00A00013\u00A08000", "13800138000", "", "13800138000", "+8613800138000" },
        { "138\u30000013\u30008000", "13800138000", "", "13800138000", "+8613800138000" },
        { " 138 0013 8000\t", "13800138000", "", "13800138000", "+8613800138000" },
        { "+86 138 0013 8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "+86-138-0013-8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "+8613800138000", "13800138000", "", "13800138000", "+8613800138000" },
        { "0086 138 0013 8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "008613800138000", "13800138000", "", "13800138000", "+8613800138000" },
        { "(+86) 138 0013 8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "＋８６ １３８ ００１３ ８０００", "13800138000", "", "13800138000", "+8613800138000" },
        { "+86 (0)138 0013 8000", "13800138000", "", "13800138000", "+8613800138000" },
        { "010-6552 1234", "01065521234", "", "01065521234", "+861065521234" },
        { "(010) 6552-1234", "01065521234", "", "01065521234", "+861065521234" },
        { "010 65521234", "01065521234", "", "01065521234", "+861065521234" },
        { "+86 10 6552 1234", "01065521234", "", "01065521234", "+861065521234" },
        { "+86 (0)10 6552 1234", "01065521234", "", "01065521234", "+861065521234" },
        { "0086-10-65521234", "01065521234", "", "01065521234", "+861065521234" },
        { "(0)10 6552 1234", "01065521234", "", "01065521234", "+861065521234" },
        { "010-65521234 转 12", "01065521234", "12", "01065521234,12", "(none)" },
        { "010-65521234转12", "01065521234", "12", "01065521234,12", "(none)" },
        { "010 6552 1234 分机 12", "01065521234", "12", "01065521234,12", "(none)" },
        { "010-65521234 ext. 12", "01065521234", "12", "01065521234,12", "+861065521234;ext=12" },
        { "010-65521234 x12", "01065521234", "12", "01065521234,12", "+861065521234;ext=12" },
        { "010-65521234,12", "01065521234", "12", "01065521234,12", "+861065521234;ext=12" },
        { "tel:+86-10-6552-1234;ext=12", "01065521234", "12", "01065521234,12", "+861065521234;ext=12" },
        { "tel:7042;phone-context=example.com", "7042", "", "7042", "+867042" },
        { "+1 (555) 555-5555 x5555", "+15555555555", "5555", "+15555555555,5555", "+15555555555;ext=5555" },
        { "+44 (0)20 7946 0958", "+442079460958", "", "+442079460958", "+442079460958" },
        { "0044 20 7946 0958", "+442079460958", "", "+442079460958", "+442079460958" },
        { "+852 9123 4567", "+85291234567", "", "+85291234567", "+85291234567" },
        { "95588", "95588", "", "95588", "+8695588" },
        // Service numbers after +86 take no trunk 0.
        { "+86 10086", "10086", "", "10086", "+8610086" },
        { "0086 10086", "10086", "", "10086", "+8610086" },
        { "+86 95588", "95588", "", "95588", "+8695588" },
        { "+86 96777", "96777", "", "96777", "+8696777" },
        { "+86 12306", "12306", "", "12306", "+8612306" },
        { "+86 400 800 1234", "4008001234", "", "4008001234", "+864008001234" },
        { "+86 800 820 8820", "8008208820", "", "8008208820", "+868008208820" },
        { "4008001234", "4008001234", "", "4008001234", "+864008001234" },
        { "+86 951 1234567", "09511234567", "", "09511234567", "+869511234567" },
        // A dialler's pause and wait part the extension from the number (the
        // reference joins their digits onto the number, so it stands aside).
        { "13800138000p12", "13800138000", "12", "13800138000,12", "(none)" },
        { "13800138000w12", "13800138000", "12", "13800138000,12", "(none)" },
        { "010-65521234P12", "01065521234", "12", "01065521234,12", "(none)" },
        { "+86 10 6552 1234 p 12", "01065521234", "12", "01065521234,12", "(none)" },
        { "13800138000;12", "13800138000", "12", "13800138000,12", "+8613800138000;ext=12" },
        { "*#06#", "*#06#", "", "*#06#", "(none)" },
        { "", "", "", "", "(none)" },
        { "无", "", "", "", "(none)" },
    };
    std::map<std::string, std::string> formOfReference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const PhoneNumber phone = PhoneNumber::parse(c.written);
        EXPECT_EQ(phone.number, c.number);
        EXPECT_EQ(phone.extension, c.extension);
        EXPECT_EQ(phone.dialString(), c.dialled);
        EXPECT_EQ(PhoneNumber::normalized(c.written), c.number);
        // Where the reference reads a number, it is the same number here.
        if (std::string(c.reference) != "(none)")
            EXPECT_EQ(e164Of(phone), c.reference);
        // Texts the reference reads as one number have one form here.
        if (std::string(c.reference) != "(none)") {
            const std::string bare = std::string(c.reference).substr(0, std::string(c.reference).find(';'));
            auto [at, fresh] = formOfReference.emplace(bare, phone.number);
            EXPECT_EQ(at->second, phone.number) << "two forms of " << bare;
        }
    }
}

// The address book keeps a number's extension apart in its own form, and
// reading that form again gives the same number and extension.
TEST(PhoneNumber, TheKeptFormReadsBackTheSame)
{
    for (const char* written : { "010-65521234 转 12", "+1 (555) 555-5555 x5555", "+86 138 0013 8000", "95588" }) {
        SCOPED_TRACE(written);
        const PhoneNumber phone = PhoneNumber::parse(written);
        const PhoneNumber again = PhoneNumber::parse(phone.text());
        EXPECT_EQ(again.number, phone.number);
        EXPECT_EQ(again.extension, phone.extension);
    }
}

} // namespace
