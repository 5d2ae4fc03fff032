#include "NSString+PinYinSort.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Building a transliterator reads ICU's rule data: done once, and used under
// a lock because one instance is not safe to share between threads. Latin-ASCII
// takes off the tone marks and turns full-width letters into ASCII ones.
struct PinYinTransform {
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> toLatin;
};

PinYinTransform& transform()
{
    static PinYinTransform shared;
    static std::once_flag made;
    std::call_once(made, [] {
        UErrorCode status = U_ZERO_ERROR;
        shared.toLatin.reset(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            shared.toLatin.reset();
    });
    return shared;
}

// Surnames read otherwise than their characters usually are, simplified and
// traditional, as pinyin without tones. Compound surnames come first, so
// "单于" is read as one surname before "单" alone is tried.
struct Surname {
    std::string_view characters;
    std::string_view reading;
};

constexpr Surname kSurnames[] = {
    // Compound surnames.
    { "单于", "chan yu" },
    { "單于", "chan yu" },
    { "万俟", "mo qi" },
    { "萬俟", "mo qi" },
    { "尉迟", "yu chi" },
    { "尉遲", "yu chi" },
    { "澹台", "tan tai" },
    { "澹臺", "tan tai" },
    { "长孙", "zhang sun" },
    { "長孫", "zhang sun" },
    { "乐正", "yue zheng" },
    { "樂正", "yue zheng" },
    { "子车", "zi ju" },
    { "子車", "zi ju" },
    { "令狐", "ling hu" },
    { "仉督", "zhang du" },
    { "亓官", "qi guan" },
    { "拓跋", "tuo ba" },
    // One character.
    { "单", "shan" },
    { "單", "shan" },
    { "曾", "zeng" },
    { "解", "xie" },
    { "仇", "qiu" },
    { "查", "zha" },
    { "区", "ou" },
    { "區", "ou" },
    { "翟", "zhai" },
    { "覃", "qin" },
    { "召", "shao" },
    { "朴", "piao" },
    { "缪", "miao" },
    { "繆", "miao" },
    { "盖", "ge" },
    { "蓋", "ge" },
    { "乐", "yue" },
    { "樂", "yue" },
    { "长", "chang" },
    { "長", "chang" },
    { "种", "chong" },
    { "種", "chong" },
    { "重", "chong" },
    { "秘", "bi" },
    { "繁", "po" },
    { "员", "yun" },
    { "員", "yun" },
    { "贠", "yun" },
    { "句", "gou" },
    { "能", "nai" },
    { "宓", "fu" },
    { "折", "she" },
    { "隗", "wei" },
    { "洗", "xian" },
    { "蕃", "pi" },
    { "番", "pan" },
    { "卜", "bu" },
    { "薄", "bo" },
    { "阚", "kan" },
    { "都", "du" },
    { "便", "pian" },
    { "乜", "nie" },
    { "粘", "nian" },
    { "蔚", "yu" },
    { "祭", "zhai" },
    { "炅", "gui" },
    { "賁", "ben" },
    { "郇", "xun" },
    { "角", "jue" },
    { "藏", "zang" },
    { "佴", "nai" },
    { "颉", "xie" },
    { "拓", "tuo" },
};

const Surname* surnameOf(std::string_view text)
{
    for (const auto& surname : kSurnames)
        if (text.substr(0, surname.characters.size()) == surname.characters)
            return &surname;
    return nullptr;
}

// Bytes compare unsigned, as plain text comparison does.
unsigned char lowerAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

namespace NSStringPinYinSort {

std::string pinYin(std::string_view text)
{
    if (text.empty())
        return {};
    auto& shared = transform();
    std::lock_guard lock(shared.mutex);
    if (!shared.toLatin)
        return std::string(text);
    std::string out;
    if (const Surname* surname = surnameOf(text)) {
        out = surname->reading;
        text.remove_prefix(surname->characters.size());
        if (text.empty())
            return out;
        // The transform sets syllables apart; the surname is one more.
        out.push_back(' ');
    }
    auto value = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    shared.toLatin->transliterate(value);
    value.toUTF8String(out);
    return out;
}

std::vector<std::pair<std::string_view, std::string_view>> surnameReadingsForTesting()
{
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const auto& surname : kSurnames)
        out.emplace_back(surname.characters, surname.reading);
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

bool pinYinBefore(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

} // namespace NSStringPinYinSort
