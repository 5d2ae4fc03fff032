#include "Transliteration.h"

#include "Environment.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <memory>

namespace os {

namespace {

// The compiled transform, made once per environment (building it reads ICU's
// rule data, which takes milliseconds); nothing when ICU has no such rules.
struct MandarinTransform {
    MandarinTransform()
    {
        UErrorCode status = U_ZERO_ERROR;
        transliterator.reset(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            transliterator.reset();
    }
    std::unique_ptr<icu::Transliterator> transliterator;
};

} // namespace

std::optional<std::string> mandarinToLatin(std::string_view text)
{
    auto transform = Environment::current().singleton<MandarinTransform>();
    if (!transform->transliterator)
        return std::nullopt;
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    if (unicode.isBogus())
        return std::nullopt;
    transform->transliterator->transliterate(unicode);
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace os
