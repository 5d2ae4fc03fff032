#include "NSString+PinYinSort.h"

#include "NSString+Misc.h"
#include "NSString+PinYinWords.h"

#include <unicode/brkiter.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Building a transliterator reads ICU's rule data: done once, and used under
// a lock because one instance is not safe to share between threads. Latin-ASCII
// takes off the tone marks and turns full-width letters into ASCII ones.
struct PinYinTransform {
    std::mutex mutex;
    std::unique_ptr<icu::Transliterator> toLatin;
    // Chinese words by ICU's dictionary; nullptr where ICU has none.
    std::unique_ptr<icu::BreakIterator> words;
    // The letter of each opening read so far (see `opening`): a book of
    // thousands of names holds far fewer openings.
    std::unordered_map<std::string, char> letters;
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
        status = U_ZERO_ERROR;
        shared.words.reset(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status))
            shared.words.reset();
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
    { "郇", "huan" },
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

// Ways of addressing a person that follow a surname ("单老师", "区主任").
constexpr std::u16string_view kFormsOfAddress[]
    = { u"老师", u"医生", u"大夫", u"经理", u"主任", u"师傅", u"先生", u"女士", u"小姐", u"老板", u"校长", u"园长",
          u"院长", u"阿姨", u"叔叔", u"同学", u"书记", u"部长", u"律师", u"教授", u"会计", u"护士" };

// Words of the entries an address book holds beside people: services,
// shops, offices and lines ("查快递", "区医院急诊", "单位座机").
constexpr std::u16string_view kServiceWords[] = { u"快递", u"外卖", u"医院", u"急诊", u"诊所", u"药店", u"药房",
    u"物业", u"超市", u"银行", u"客服", u"维修", u"修车", u"修理", u"座机", u"电话", u"传真", u"总机", u"热线", u"公司",
    u"单位", u"宽带", u"家政", u"开锁", u"搬家", u"保洁", u"中介", u"餐厅", u"饭店", u"酒店", u"宾馆", u"门卫", u"保安",
    u"前台", u"办公室", u"快餐", u"学校", u"幼儿园", u"社区", u"居委会", u"派出所", u"车队", u"燃气", u"煤气", u"水电",
    u"售后", u"驾校", u"加油站", u"话费", u"流量", u"余额", u"充值", u"账", u"政府", u"税务", u"社保", u"公积金",
    u"法院", u"公安", u"违章", u"教委", u"教育局" };

// Words that open with a surname's character and that neither ICU's word
// dictionary nor jieba's words hold ("查分", "单间"); those hold the others
// ("秘书", "解放", "长城", "单行").
constexpr std::u16string_view kWordsBesideTheDictionary[]
    = { u"区长", u"区委", u"查分", u"查号", u"单号", u"单间", u"解锁", u"曾几", u"洗车", u"洗衣", u"便利" };

// Given names that make a word of the dictionary with the surname before
// them and are still read as a name ("查明", "查理", "蔚然", "祭文").
constexpr std::u16string_view kGivenNamesThatMakeWords = u"明理然文";

// Characters that end the name of a place rather than of a person ("种子店",
// "解放路").
constexpr std::u16string_view kPlaceEndings = u"店厂站馆所院路街";

// The reading of a surname's character where it opens a word and the
// transform reads it otherwise: "长城", "长途" (the transform reads "zhang").
struct WordReading {
    char16_t character;
    std::string_view reading;
};
constexpr WordReading kWordReadings[] = { { u'长', "chang" }, { u'長', "chang" } };

// The Han characters the text starts with (a name before a number, a note
// or a Latin name after it).
icu::UnicodeString leadingHan(const icu::UnicodeString& text)
{
    int32_t end = 0;
    while (end < text.length()) {
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(text.char32At(end), &status) != USCRIPT_HAN || U_FAILURE(status))
            break;
        end = text.moveIndex32(end, 1);
    }
    return icu::UnicodeString(text, 0, end);
}

icu::UnicodeString alias(std::u16string_view text)
{
    return icu::UnicodeString(false, text.data(), int32_t(text.size()));
}

// The length of the longest word the text opens with, in UTF-16 units, by
// ICU's Chinese word dictionary, jieba's words and the few words both lack.
int32_t openingWordLength(icu::BreakIterator* words, const icu::UnicodeString& text)
{
    int32_t longest = 0;
    for (const auto& list : { std::span<const std::u16string_view>(kWordsBesideTheDictionary),
             std::span<const std::u16string_view>(NSStringPinYinWords::kWords) })
        for (std::u16string_view word : list)
            if (int32_t(word.size()) > longest && text.startsWith(alias(word)))
                longest = int32_t(word.size());
    if (!words)
        return longest;
    words->setText(text);
    const int32_t end = words->following(0);
    return std::max(longest, end == icu::BreakIterator::DONE ? text.length() : end);
}

// Whether a text that starts with a surname reads as a person's name. The
// rule: with a form of address set aside, the surname is followed by at
// most two characters that do not repeat it, hold no word of a service and
// do not end as a place does, and the entry does not open with a word (of
// ICU's dictionary, jieba's words or the few both lack) longer than the
// surname, unless that word is the surname and one of the given names 明,
// 理, 然, 文.
bool readsAsName(icu::BreakIterator* words, const icu::UnicodeString& whole, int32_t surnameUnits)
{
    const icu::UnicodeString text = leadingHan(whole);
    if (text.length() < surnameUnits)
        return false;
    for (std::u16string_view word : kServiceWords)
        if (text.indexOf(alias(word)) >= 0)
            return false;
    icu::UnicodeString rest(text, surnameUnits);
    for (std::u16string_view form : kFormsOfAddress) {
        if (rest.endsWith(alias(form))) {
            rest.truncate(rest.length() - int32_t(form.size()));
            break;
        }
    }
    if (rest.countChar32() > 2 || rest.startsWith(icu::UnicodeString(text, 0, surnameUnits)))
        return false;
    if (!rest.isEmpty() && kPlaceEndings.find(rest[rest.length() - 1]) != std::u16string_view::npos)
        return false;
    // "曾经理" is a manager named 曾, "曾经" a word.
    const icu::UnicodeString core = icu::UnicodeString(text, 0, surnameUnits) + rest;
    const int32_t word = openingWordLength(words, core);
    if (word <= surnameUnits)
        return true;
    return word == surnameUnits + 1 && kGivenNamesThatMakeWords.find(core[surnameUnits]) != std::u16string_view::npos;
}

// Bytes compare unsigned, as plain text comparison does.
unsigned char lowerAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The opening of a text that decides the first letter of its reading: its
// first character, the next one that is not a blank (the transform reads a
// few characters otherwise before certain others: 重 before 庆, also across
// a blank) and the marks that follow it. What comes after changes the
// readings of later characters only.
icu::UnicodeString opening(const icu::UnicodeString& text)
{
    int32_t end = text.moveIndex32(0, 1);
    while (end < text.length() && u_isUWhiteSpace(text.char32At(end)))
        end = text.moveIndex32(end, 1);
    if (end < text.length())
        end = text.moveIndex32(end, 1);
    while (end < text.length() && (U_GET_GC_MASK(text.char32At(end)) & U_GC_M_MASK) != 0)
        end = text.moveIndex32(end, 1);
    return icu::UnicodeString(text, 0, end);
}

// The reading of `written` (see `pinYin`); with `firstOnly`, only as much
// of it as decides its first letter, the letter of each opening kept.
std::string read(std::string_view written, bool firstOnly)
{
    // Every index of a name reads it without the blanks around it, so a name
    // typed with a leading blank falls under its letter everywhere.
    const std::string trimmed = NSStringMisc::trim(written);
    std::string_view text = trimmed;
    if (text.empty())
        return {};
    auto& shared = transform();
    std::lock_guard lock(shared.mutex);
    if (!shared.toLatin)
        return std::string(text);
    std::string out;
    auto value = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    if (const Surname* surname = surnameOf(text)) {
        const auto characters = icu::UnicodeString::fromUTF8(
            icu::StringPiece(surname->characters.data(), std::int32_t(surname->characters.size())));
        if (readsAsName(shared.words.get(), value, characters.length())) {
            out = surname->reading;
            text.remove_prefix(surname->characters.size());
            if (text.empty() || firstOnly)
                return out;
            // The transform sets syllables apart; the surname is one more.
            out.push_back(' ');
            value.remove(0, characters.length());
        } else {
            for (const auto& word : kWordReadings) {
                if (value.length() > 1 && value[0] == word.character) {
                    out = word.reading;
                    out.push_back(' ');
                    value.remove(0, 1);
                    break;
                }
            }
            // A word read apart decides the letter itself: the rest's opening
            // must not find another entry's letter.
            if (firstOnly && !out.empty())
                return NSStringPinYinSort::firstLetter(out);
        }
    }
    if (firstOnly) {
        value = opening(value);
        std::string key;
        value.toUTF8String(key);
        if (auto known = shared.letters.find(key); known != shared.letters.end())
            return std::string(1, known->second);
        shared.toLatin->transliterate(value);
        value.toUTF8String(out);
        // Kept within bounds: a book is read again from the start anyway.
        if (shared.letters.size() >= 16384)
            shared.letters.clear();
        const std::string letter = NSStringPinYinSort::firstLetter(out);
        shared.letters.emplace(std::move(key), letter.front());
        return letter;
    }
    shared.toLatin->transliterate(value);
    value.toUTF8String(out);
    return out;
}

} // namespace

namespace NSStringPinYinSort {

std::string pinYin(std::string_view written)
{
    return read(written, false);
}

void prepare()
{
    transform();
}

std::string letterOf(std::string_view written)
{
    return firstLetter(read(written, true));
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
