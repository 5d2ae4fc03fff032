#include "NSString+PinYinSort.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <memory>
#include <mutex>

namespace {

// Building a transliterator reads ICU's rule data: done once, and used under
// a lock because one instance is not safe to share between threads.
struct PinYinTransform {
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> toLatin;
    std::unique_ptr<icu::Transliterator> stripAccents;
};

PinYinTransform& transform()
{
    static PinYinTransform shared;
    static std::once_flag made;
    std::call_once(made, [] {
        UErrorCode status = U_ZERO_ERROR;
        shared.toLatin.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            shared.toLatin.reset();
        status = U_ZERO_ERROR;
        shared.stripAccents.reset(icu::Transliterator::createInstance(
            "NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            shared.stripAccents.reset();
    });
    return shared;
}

} // namespace

namespace NSStringPinYinSort {

std::string pinYin(std::string_view text)
{
    if (text.empty())
        return {};
    auto& shared = transform();
    std::lock_guard lock(shared.mutex);
    if (!shared.toLatin || !shared.stripAccents)
        return std::string(text);
    auto value = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    shared.toLatin->transliterate(value);
    shared.stripAccents->transliterate(value);
    std::string out;
    value.toUTF8String(out);
    return out;
}

std::string firstLetter(std::string_view text)
{
    if (text.empty())
        return "#";
    char first = text.front();
    if (first >= 'a' && first <= 'z')
        first = char(first - 'a' + 'A');
    if (first >= 'A' && first <= 'Z')
        return std::string(1, first);
    return "#";
}

} // namespace NSStringPinYinSort
