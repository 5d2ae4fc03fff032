// The JSON reader held to simdjson's DOM reader: every text simdjson reads,
// ours reads to the same values (keys in the order written, a repeated key's
// last value in its first place, texts to the byte, doubles to the bit);
// every text simdjson refuses, ours refuses. Only a number JSON allows but
// neither a 64-bit integer nor a double holds parts them: simdjson refuses
// the whole text, ours reads such an integer as the nearest double and keeps
// a number past the double range as its text. The checks here work that out
// for themselves and hold our reader to it.
#include "kit/data/parser/DataJson.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataValue.h"

#include "platform/os/TextPattern.h"
#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

class DataJsonReaderTest : public testing_support::EnvironmentTest { };

// --- Showing texts and values -----------------------------------------------

// A text as a C++ literal would write it, so a failing text can be pasted
// back into a test (octal escapes, which never run into the next character).
std::string readerTestLiteral(std::string_view text, std::size_t most = 4096)
{
    std::string out;
    for (unsigned char c : text.substr(0, most)) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
    }
    if (text.size() > most)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string readerTestShown(const DataValue& value)
{
    switch (value.kind()) {
    case DataValue::Kind::Nil:
        return "nothing";
    case DataValue::Kind::String:
        return "text \"" + readerTestLiteral(*value.string(), 60) + "\"";
    case DataValue::Kind::Integer:
        return "integer " + std::to_string(std::get<std::int64_t>(value.variant()));
    case DataValue::Kind::Unsigned:
        return "unsigned " + std::to_string(std::get<std::uint64_t>(value.variant()));
    case DataValue::Kind::Double: {
        char printed[40];
        std::snprintf(printed, sizeof printed, "double %.17g", std::get<double>(value.variant()));
        return printed;
    }
    case DataValue::Kind::Boolean:
        return std::get<bool>(value.variant()) ? "true" : "false";
    case DataValue::Kind::Null:
        return "null";
    case DataValue::Kind::Item:
        return "a record";
    case DataValue::Kind::Array:
        return "a list";
    default:
        return "a value of another kind";
    }
}

// --- simdjson's reading -----------------------------------------------------

// simdjson's reader, kept between texts as ours is, capped at our depth.
simdjson::dom::parser& referenceParser()
{
    static simdjson::dom::parser parser;
    static const bool capped = parser.allocate(simdjson::SIMDJSON_PADDING, DataJson::kMaxDepth) == simdjson::SUCCESS;
    if (!capped)
        std::abort();
    return parser;
}

// Whether the token is a number as JSON writes one:
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token)
{
    static const os::TextPattern number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    return number.matches(token);
}

// The double nearest the number (infinite past the double range), read in
// the C locale whatever the process's.
double nearestDouble(std::string_view number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string text(number);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// What our reader makes of a number JSON allows but neither a 64-bit
// integer nor a double holds, written as JSON simdjson reads to the same
// value: an integer past 64 bits as the nearest double, a number past the
// double range as its text. nullopt for a number in range.
std::optional<std::string> widenedNumber(std::string_view number)
{
    bool integral = number.find_first_of(".eE") == std::string_view::npos;
    if (integral) {
        const char* end = number.data() + number.size();
        std::int64_t asSigned = 0;
        std::uint64_t asUnsigned = 0;
        if (std::from_chars(number.data(), end, asSigned).ec == std::errc())
            return std::nullopt;
        if (std::from_chars(number.data(), end, asUnsigned).ec == std::errc())
            return std::nullopt;
    }
    double value = nearestDouble(number);
    if (std::isinf(value))
        return "\"" + std::string(number) + "\"";
    if (!integral)
        return std::nullopt;
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.17g", value);
    return std::string(printed);
}

// The text with each number past its range (see widenedNumber) written as
// `form` makes it from the widened number; nullopt when it holds none.
// Texts between quotes are passed over; a run of number characters that is
// not a JSON number is left as it is, for simdjson to refuse.
template <class Form> std::optional<std::string> withNumbersPastTheirRange(std::string_view text, Form&& form)
{
    auto isNumberChar
        = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; };
    std::string out;
    out.reserve(text.size() + 16);
    bool replaced = false;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        std::size_t end = at + 1;
        if (c == '"') {
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(at, end - at));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            auto token = text.substr(at, end - at);
            std::optional<std::string> wide;
            if (isJsonNumber(token))
                wide = widenedNumber(token);
            if (wide) {
                out += form(*wide);
                replaced = true;
            } else {
                out.append(token);
            }
        } else {
            out.push_back(c);
        }
        at = end;
    }
    if (!replaced)
        return std::nullopt;
    return out;
}

// The JSON simdjson reads to the values our reader must give for the text:
// the text itself, or the text with its numbers past their range written as
// our reader reads them. nullopt (and simdjson's reason) for a text our
// reader must refuse.
std::optional<std::string> referenceFor(std::string_view text, std::string& why)
{
    auto& parser = referenceParser();
    simdjson::dom::element root;
    auto error = parser.parse(simdjson::padded_string(text)).get(root);
    if (!error)
        return std::string(text);
    why = simdjson::error_message(error);
    if (error != simdjson::NUMBER_ERROR)
        return std::nullopt;
    // The rest of the text must be JSON with any number where such a
    // number stands (a number that is no value, a key say, stays refused).
    auto withZeros = withNumbersPastTheirRange(text, [](const std::string&) { return "0"s; });
    if (!withZeros)
        return std::nullopt;
    error = parser.parse(simdjson::padded_string(*withZeros)).get(root);
    if (error) {
        why = simdjson::error_message(error);
        return std::nullopt;
    }
    return withNumbersPastTheirRange(text, [](const std::string& wide) { return wide; });
}

// Whether our reader must read the text: simdjson reads it, as it is or
// with its numbers past their range written as our reader reads them.
bool mustRead(std::string_view text)
{
    std::string why;
    return referenceFor(text, why).has_value();
}

// --- Comparing --------------------------------------------------------------

// The value a record holds for a plain JSON value as simdjson reads it (an
// integer past the signed 64-bit range is held unsigned, every digit kept).
DataValue plainValueOf(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::INT64:
        return DataValue(element.get_int64().value_unsafe());
    case Type::UINT64:
        return DataValue(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return DataValue(element.get_double().value_unsafe());
    case Type::STRING:
        return DataValue(element.get_string().value_unsafe());
    case Type::BOOL:
        return DataValue(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        return DataValue(DataNull {});
    default:
        return DataValue();
    }
}

// "" when the plain values are the same kind and the same to the byte (a
// double to the bit, so -0.0 is not 0.0); else how they differ.
std::string plainDifference(const DataValue& ours, const DataValue& expected)
{
    bool same = ours.kind() == expected.kind();
    if (same) {
        switch (expected.kind()) {
        case DataValue::Kind::String:
            same = *ours.string() == *expected.string();
            break;
        case DataValue::Kind::Integer:
            same = std::get<std::int64_t>(ours.variant()) == std::get<std::int64_t>(expected.variant());
            break;
        case DataValue::Kind::Unsigned:
            same = std::get<std::uint64_t>(ours.variant()) == std::get<std::uint64_t>(expected.variant());
            break;
        case DataValue::Kind::Double:
            same = std::bit_cast<std::uint64_t>(std::get<double>(ours.variant()))
                == std::bit_cast<std::uint64_t>(std::get<double>(expected.variant()));
            break;
        case DataValue::Kind::Boolean:
            same = std::get<bool>(ours.variant()) == std::get<bool>(expected.variant());
            break;
        default:
            break;
        }
    }
    return same ? "" : readerTestShown(ours) + " where simdjson reads " + readerTestShown(expected);
}

// Where our reading first parts from simdjson's: what differs, with the
// values shown, and where in the reply; nothing when they agree.
struct Difference {
    std::string what;
    std::string at;

    explicit operator bool() const { return !what.empty(); }

    // What differs with the texts and numbers left out, which tells one
    // kind of difference from another.
    std::string kind() const
    {
        std::string kind;
        bool quoted = false;
        for (std::size_t i = 0; i < what.size(); ++i) {
            char c = what[i];
            if (quoted) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    quoted = false;
                if (!quoted)
                    kind += "...\"";
                continue;
            }
            if (c == '"')
                quoted = true;
            if (c >= '0' && c <= '9') {
                if (kind.empty() || kind.back() != '#')
                    kind += '#';
                continue;
            }
            kind += c;
        }
        return kind;
    }
};

using ReferenceFields = std::vector<std::pair<std::string_view, simdjson::dom::element>>;

// The fields of an object as a record holds them: each key once, in the
// place it was first written, with the value written last.
ReferenceFields fieldsOf(simdjson::dom::object object)
{
    ReferenceFields fields;
    for (simdjson::dom::key_value_pair field : object) {
        auto same
            = std::find_if(fields.begin(), fields.end(), [&](const auto& known) { return known.first == field.key; });
        if (same != fields.end())
            same->second = field.value;
        else
            fields.emplace_back(field.key, field.value);
    }
    return fields;
}

std::string pathTo(const std::string& at, std::string_view key)
{
    return at + "[\"" + readerTestLiteral(key, 40) + "\"]";
}

std::string pathTo(const std::string& at, std::size_t index)
{
    return at + "[" + std::to_string(index) + "]";
}

// Our value is not the object or array simdjson reads there.
Difference notA(const DataValue& ours, const char* kind, const std::string& at)
{
    return { readerTestShown(ours) + " where simdjson reads " + kind, at };
}

// Our record or list holds another count of keys or elements.
Difference countDifference(std::size_t ours, std::size_t theirs, const char* unit, const std::string& at)
{
    if (ours == theirs)
        return {};
    return { std::to_string(ours) + " " + unit + " where simdjson reads " + std::to_string(theirs), at };
}

// Where our value first parts from simdjson's reading, walking records and
// lists through their built entries.
Difference builtDifference(const DataValue& ours, simdjson::dom::element theirs, const std::string& at)
{
    using Type = simdjson::dom::element_type;
    if (theirs.type() == Type::OBJECT) {
        auto item = ours.item();
        if (!item)
            return notA(ours, "an object", at);
        auto fields = fieldsOf(theirs.get_object().value_unsafe());
        const auto& entries = item->toDictionary();
        if (auto difference = countDifference(entries.size(), fields.size(), "keys", at))
            return difference;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& key = entries[i].first.str();
            if (key != fields[i].first)
                return { "key " + std::to_string(i) + " \"" + readerTestLiteral(key, 60) + "\" where simdjson reads \""
                        + readerTestLiteral(fields[i].first, 60) + "\"",
                    at };
            if (auto difference = builtDifference(entries[i].second, fields[i].second, pathTo(at, key)))
                return difference;
        }
        return {};
    }
    if (theirs.type() == Type::ARRAY) {
        auto list = ours.array();
        if (!list)
            return notA(ours, "an array", at);
        auto elements = theirs.get_array().value_unsafe();
        const auto& items = list->toArray();
        if (auto difference = countDifference(items.size(), elements.size(), "elements", at))
            return difference;
        std::size_t index = 0;
        for (simdjson::dom::element element : elements) {
            if (auto difference = builtDifference(items[index], element, pathTo(at, index)))
                return difference;
            ++index;
        }
        return {};
    }
    return { plainDifference(ours, plainValueOf(theirs)), at };
}

// A key the fields do not hold.
std::string absentKey(const ReferenceFields& fields)
{
    std::string key = "absent";
    while (std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field.first == key; }))
        key += '#';
    return key;
}

// The same walk through what records and lists answer before they are
// built: values looked up by key and index where they lie in the reply.
Difference viewDifference(const DataValue& ours, simdjson::dom::element theirs, const std::string& at)
{
    using Type = simdjson::dom::element_type;
    if (theirs.type() == Type::OBJECT) {
        auto item = ours.item();
        if (!item)
            return notA(ours, "an object", at);
        auto fields = fieldsOf(theirs.get_object().value_unsafe());
        for (const auto& [key, value] : fields) {
            if (!item->hasKey(key))
                return { "no key where simdjson reads one", pathTo(at, key) };
            if (auto difference = viewDifference(item->getObject(key), value, pathTo(at, key)))
                return difference;
        }
        if (item->hasKey(absentKey(fields)))
            return { "a key simdjson does not read", at };
        return countDifference(item->size(), fields.size(), "keys", at);
    }
    if (theirs.type() == Type::ARRAY) {
        auto list = ours.array();
        if (!list)
            return notA(ours, "an array", at);
        auto elements = theirs.get_array().value_unsafe();
        if (auto difference = countDifference(list->size(), elements.size(), "elements", at))
            return difference;
        std::size_t index = 0;
        for (simdjson::dom::element element : elements) {
            if (auto difference = viewDifference(list->getObject(index), element, pathTo(at, index)))
                return difference;
            ++index;
        }
        if (!list->getObject(index).isNil())
            return { "a value past the end", pathTo(at, index) };
        return {};
    }
    return { plainDifference(ours, plainValueOf(theirs)), at };
}

// --- Our reading ------------------------------------------------------------

// Where the text lies when our reader reads it: in a buffer of exactly its
// size, or of a few bytes more than it but fewer than kReadPadding (so it
// is read as a copy either way); or where it lies, in a string's capacity
// or in a buffer of exactly kReadPadding bytes more. Spare bytes hold a
// filler.
enum class Held { Copied, ShortOfPadding, InString, InBuffer };

std::string heldName(Held held, char filler)
{
    static const char* const kNames[] = { "copied", "short of padding", "in a string", "in a buffer" };
    std::string name = kNames[static_cast<int>(held)];
    if (held != Held::Copied)
        name += " with \"" + readerTestLiteral(std::string_view(&filler, 1)) + "\" after it";
    return name;
}

std::optional<DataValue> ourReading(std::string_view text, Held held, char filler)
{
    switch (held) {
    case Held::Copied: {
        auto exact = std::make_unique<char[]>(text.size());
        text.copy(exact.get(), text.size());
        return DataJson::parse(std::string_view(exact.get(), text.size()));
    }
    case Held::InString: {
        std::string lying;
        lying.reserve(text.size() + DataJson::kReadPadding + 8);
        lying.assign(lying.capacity(), filler);
        lying.resize(text.size());
        text.copy(lying.data(), text.size());
        return DataJson::parse(lying, DataJson::spareOf(lying));
    }
    case Held::ShortOfPadding:
    case Held::InBuffer: {
        std::size_t spare = held == Held::InBuffer ? DataJson::kReadPadding : DataJson::kReadPadding / 2 - 1;
        auto buffer = std::make_unique<char[]>(text.size() + spare);
        text.copy(buffer.get(), text.size());
        std::memset(buffer.get() + text.size(), filler, spare);
        auto document = DataJson::read(std::string_view(buffer.get(), text.size()), spare);
        if (!document)
            return std::nullopt;
        return document->valueAt(DataDocument::kTop);
    }
    }
    return std::nullopt;
}

// The text held as `held` says, handed to `read` with the bytes it may
// read past its end.
template <class Read> DataDocument::Ref heldDocument(std::string_view text, Held held, char filler, Read&& read)
{
    std::size_t spare = 0;
    switch (held) {
    case Held::Copied:
        break;
    case Held::InString:
        spare = DataJson::kReadPadding + 8;
        break;
    case Held::InBuffer:
        spare = DataJson::kReadPadding;
        break;
    case Held::ShortOfPadding:
        spare = DataJson::kReadPadding / 2 - 1;
        break;
    }
    auto buffer = std::make_unique<char[]>(text.size() + spare + 1);
    text.copy(buffer.get(), text.size());
    std::memset(buffer.get() + text.size(), filler, spare);
    return read(std::string_view(buffer.get(), text.size()), spare);
}

// The reader's own pass over the structural marks and the rewrite of the
// full parse make the same document, word for word and byte for byte, or
// both refuse the text.
Difference documentDifference(std::string_view text, Held held, char filler)
{
    auto marks = heldDocument(
        text, held, filler, [](std::string_view json, std::size_t spare) { return DataJson::read(json, spare); });
    auto full = heldDocument(text, held, filler,
        [](std::string_view json, std::size_t spare) { return DataJson::readByFullParseForTesting(json, spare); });
    if (bool(marks) != bool(full))
        return { marks ? "read from the marks what the full parse refuses"
                       : "refused from the marks what the full "
                         "parse reads",
            "" };
    if (marks && marks->bytesForTesting() != full->bytesForTesting())
        return { "a document from the marks unlike the full parse's", "" };
    return {};
}

// Where our reading of the text parts from what simdjson makes of it.
Difference disagreementOn(std::string_view text, Held held = Held::Copied, char filler = '\0')
{
    if (auto difference = documentDifference(text, held, filler))
        return difference;
    std::string why;
    auto reference = referenceFor(text, why);
    auto ours = ourReading(text, held, filler);
    if (!reference)
        return { ours ? "read (as " + readerTestShown(*ours) + ") what simdjson refuses: " + why : "", "" };
    if (!ours)
        return { "refused what simdjson reads", "" };
    simdjson::dom::element root;
    if (auto error = referenceParser().parse(simdjson::padded_string(*reference)).get(root))
        return { "simdjson refuses the text it was to read (\"" + readerTestLiteral(*reference, 200)
                + "\"): " + simdjson::error_message(error),
            "" };
    if (auto difference = builtDifference(*ours, root, "$")) {
        difference.what = "built, " + difference.what;
        return difference;
    }
    auto again = ourReading(text, held, filler);
    if (!again)
        return { "refused when read again", "" };
    if (auto difference = viewDifference(*again, root, "$")) {
        difference.what = "before built, " + difference.what;
        return difference;
    }
    return {};
}

// Checks texts against simdjson. The first text of each kind of difference
// is shown in full (with how to make it again); the rest are counted by
// kind.
class Disagreements {
public:
    ~Disagreements()
    {
        std::string counts;
        for (const auto& [kind, count] : kinds_)
            counts += "\n  " + std::to_string(count) + " x " + kind;
        EXPECT_EQ(found_, 0u) << "texts read otherwise than simdjson reads them, of " << checked_
                              << " checked:" << counts;
    }

    void check(std::string_view text, const std::string& origin, Held held = Held::Copied, char filler = '\0')
    {
        ++checked_;
        auto difference = disagreementOn(text, held, filler);
        if (!difference)
            return;
        ++found_;
        if (kinds_[difference.kind()]++ == 0 && kinds_.size() <= kShown)
            ADD_FAILURE() << origin << " (" << heldName(held, filler) << "): " << difference.what
                          << (difference.at.empty() ? "" : " at " + difference.at) << "\n  text of " << text.size()
                          << " bytes: \"" << readerTestLiteral(text) << "\"";
    }

private:
    static constexpr std::size_t kShown = 12;
    std::size_t checked_ = 0;
    std::size_t found_ = 0;
    std::map<std::string, std::size_t> kinds_;
};

// --- Making texts -----------------------------------------------------------

// Random replies of every shape, all valid JSON: records and lists nested
// up to a depth of about 20, keys and texts of ASCII, Chinese and escapes
// (keys repeat, some written two ways), integers of every magnitude up to
// the 64-bit limits, doubles printed in full and short, the atoms, and white
// space of every kind between the tokens. With `pastRange`, some numbers
// are past what 64-bit integers and doubles hold.
class ReplyWriter {
public:
    ReplyWriter(std::uint32_t seed, bool pastRange)
        : random_(seed)
        , pastRange_(pastRange)
    {
    }

    std::string reply(std::size_t values)
    {
        std::string out;
        left_ = values;
        maxDepth_ = 2 + static_cast<int>(below(19));
        space(out);
        std::size_t shape = below(10);
        if (shape < 6)
            object(out, 1);
        else if (shape < 9)
            array(out, 1);
        else
            value(out, maxDepth_);
        space(out);
        return out;
    }

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    void value(std::string& out, int depth)
    {
        if (left_)
            --left_;
        bool nests = depth < maxDepth_ && left_ > 0;
        std::size_t pick = below(16);
        if (nests && pick == 0)
            return chain(out, depth);
        if (nests && pick < 4)
            return object(out, depth + 1);
        if (nests && pick < 7)
            return array(out, depth + 1);
        if (pick < 10)
            return text(out);
        if (pick < 14)
            return number(out);
        static const char* const kAtoms[] = { "true", "false", "null" };
        out += kAtoms[below(3)];
    }

    // Lists and records of one member, one inside the other, to the depth.
    void chain(std::string& out, int depth)
    {
        int levels = 1 + static_cast<int>(below(static_cast<std::size_t>(maxDepth_ - depth)));
        std::string closing;
        for (int i = 0; i < levels; ++i) {
            if (below(2)) {
                out += '[';
                closing += ']';
            } else {
                out += '{';
                key(out);
                out += ':';
                closing += '}';
            }
            space(out);
        }
        value(out, depth + levels);
        std::reverse(closing.begin(), closing.end());
        out += closing;
    }

    void object(std::string& out, int depth)
    {
        out += '{';
        std::size_t fields = left_ ? below(std::min<std::size_t>(left_, 9) + 1) : 0;
        for (std::size_t i = 0; i < fields; ++i) {
            if (i)
                out += ',';
            space(out);
            key(out);
            space(out);
            out += ':';
            space(out);
            value(out, depth);
            space(out);
        }
        out += '}';
    }

    void array(std::string& out, int depth)
    {
        out += '[';
        std::size_t elements = left_ ? below(std::min<std::size_t>(left_, 9) + 1) : 0;
        for (std::size_t i = 0; i < elements; ++i) {
            if (i)
                out += ',';
            space(out);
            value(out, depth);
            space(out);
        }
        out += ']';
    }

    void key(std::string& out)
    {
        // "ab" and "a\u0062" are one key, as are "学校" and its escapes.
        static const char* const kKeys[] = { "id", "name", "ab", "a\\u0062", "学校", "\\u5b66\\u6821", "", " ",
            "k\\\"q", "line\\nbreak", "😀", "\\ud83d\\ude00", "tab\\t", "slash\\/", "items", "x" };
        if (below(5))
            out += "\""s + kKeys[below(std::size(kKeys))] + "\"";
        else
            text(out);
    }

    void text(std::string& out)
    {
        static const char* const kChinese[] = { "中文", "学校", "作业", "老师", "。" };
        static const char* const kOthers[] = { "é", "ñ", "€", "😀", "\xf4\x8f\xbf\xbf", "\xef\xbf\xbf", "\xc2\x80",
            "\x7f", "\xe0\xa0\x80", "\xf0\x90\x80\x80" };
        static const char* const kEscapes[] = { "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0000",
            "\\u001f", "\\u00e9", "\\u4e2d", "\\ud83d\\ude00", "\\uFFFF", "\\u0041", "\\uD834\\uDD1E", "\\u007f",
            "\\u0800", "\\u07FF", "\\uDBFF\\uDFFF", "\\uD800\\uDC00", "\\u0080", "\\u00FF" };
        out += '"';
        std::size_t pieces = below(7);
        for (std::size_t i = 0; i < pieces; ++i) {
            switch (below(11)) {
            case 0:
                for (std::size_t n = 1 + below(8); n; --n)
                    out += static_cast<char>('a' + below(26));
                break;
            case 1:
                out += kChinese[below(std::size(kChinese))];
                break;
            case 2:
                out += kOthers[below(std::size(kOthers))];
                break;
            case 3:
            case 4:
                out += kEscapes[below(std::size(kEscapes))];
                break;
            case 5: {
                // Any character of the plane outside the surrogates.
                unsigned code = static_cast<unsigned>(below(0xF800));
                if (code >= 0xD800)
                    code += 0x800;
                char escape[8];
                std::snprintf(escape, sizeof escape, below(2) ? "\\u%04x" : "\\u%04X", code);
                out += escape;
                break;
            }
            case 6:
                // Runs long enough to reach past the reader's blocks.
                out.append(1 + below(80), 'a');
                break;
            case 7:
                for (std::size_t n = 1 + below(5); n; --n)
                    out += "\\\\";
                break;
            case 8:
                out.append(1 + below(3), ' ');
                break;
            case 9: {
                // Any character past the plane, as a pair of escapes.
                unsigned code = 0x10000 + static_cast<unsigned>(below(0x100000));
                char pair[24];
                std::snprintf(pair, sizeof pair, below(2) ? "\\u%04x\\u%04x" : "\\u%04X\\u%04X",
                    0xD800 + ((code - 0x10000) >> 10), 0xDC00 + ((code - 0x10000) & 0x3FF));
                out += pair;
                break;
            }
            case 10:
                out += below(2) ? "123e5" : "-0.5";
                break;
            }
        }
        out += '"';
    }

    void number(std::string& out)
    {
        char printed[48];
        switch (below(pastRange_ ? 9 : 8)) {
        case 0:
            out += std::to_string(static_cast<int>(below(2001)) - 1000);
            return;
        case 1: {
            auto magnitude = static_cast<std::int64_t>(random64() >> (1 + below(63)));
            out += std::to_string(below(2) ? -magnitude : magnitude);
            return;
        }
        case 2: {
            auto k = below(4);
            switch (below(4)) {
            case 0:
                out += std::to_string(std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(k));
                return;
            case 1:
                out += std::to_string(std::numeric_limits<std::int64_t>::min() + static_cast<std::int64_t>(k));
                return;
            case 2:
                out += std::to_string(std::uint64_t { 1 } << 63 | k);
                return;
            default:
                out += std::to_string(std::numeric_limits<std::uint64_t>::max() - k);
                return;
            }
        }
        case 3: {
            double value;
            do
                value = std::bit_cast<double>(random64());
            while (!std::isfinite(value));
            std::snprintf(printed, sizeof printed, "%.17g", value);
            out += printed;
            return;
        }
        case 4: {
            double value = std::uniform_real_distribution<double>(-1, 1)(random_)
                * std::pow(10.0, static_cast<double>(below(41)) - 20);
            std::snprintf(printed, sizeof printed, "%.*g", 1 + static_cast<int>(below(17)), value);
            out += printed;
            return;
        }
        case 5: {
            static const char* const kShort[] = { "0.5", "-0.0", "0.0", "1e5", "1E5", "1e-5", "2.5e+10", "-3.25", "0.1",
                "1.0", "6.02214076e23", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308", "-0", "0",
                "1E+0", "0e0", "-0e-0", "1.5e-400", "123456789012345678901234567890e-20" };
            out += kShort[below(std::size(kShort))];
            return;
        }
        case 6: {
            std::snprintf(printed, sizeof printed, "%s%zu.%zu%s%s%zu", below(2) ? "-" : "", below(1000), below(100000),
                below(2) ? "e" : "E", below(3) ? (below(2) ? "-" : "+") : "", below(300));
            out += printed;
            return;
        }
        case 7: {
            // Up to 30 digits, read to the nearest double from anywhere in
            // the range, subnormals included.
            std::string digits(1 + below(30), '0');
            for (char& digit : digits)
                digit = static_cast<char>('0' + below(10));
            digits[0] = static_cast<char>('1' + below(9));
            out += below(2) ? "-" : "";
            out += digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
            out += "e" + std::to_string(static_cast<int>(below(631)) - 330);
            return;
        }
        default: {
            static const char* const kPastRange[] = { "1e400", "-1e999", "123456789012345678901234567890",
                "-9223372036854775809", "18446744073709551616", "1.7976931348623159e308", "-1.5E+400" };
            if (below(4))
                out += kPastRange[below(std::size(kPastRange))];
            else
                out += "1" + std::string(300 + below(100), '0');
            return;
        }
        }
    }

    void space(std::string& out)
    {
        static const char* const kSpaces[] = { "", "", "", "", " ", "\n", "\r\n  ", "\t", "  \t " };
        out += kSpaces[below(std::size(kSpaces))];
    }

    std::uint64_t random64() { return std::uint64_t { random_() } << 32 | random_(); }

    std::mt19937 random_;
    bool pastRange_;
    std::size_t left_ = 0;
    int maxDepth_ = 2;
};

// The text changed by one or two edits of the kinds a cut or garbled reply
// shows: a byte deleted, inserted or replaced (a token character or any
// byte), the text cut short, a slice of it repeated.
std::string mutated(std::string text, ReplyWriter& random)
{
    static constexpr std::string_view kTokens = "{}[]:,\"\\ 0123456789eE.tfn-+";
    auto byte = [&] {
        return random.below(2) ? kTokens[random.below(kTokens.size())] : static_cast<char>(random.below(256));
    };
    for (std::size_t edits = random.below(4) ? 1 : 2; edits; --edits) {
        switch (random.below(5)) {
        case 0:
            if (!text.empty())
                text.erase(random.below(text.size()), 1);
            break;
        case 1:
            text.insert(random.below(text.size() + 1), 1, byte());
            break;
        case 2:
            if (!text.empty())
                text[random.below(text.size())] = byte();
            break;
        case 3:
            text.resize(random.below(text.size() + 1));
            break;
        default:
            if (!text.empty()) {
                std::size_t from = random.below(text.size());
                std::string slice = text.substr(from, 1 + random.below(std::min<std::size_t>(40, text.size() - from)));
                text.insert(random.below(text.size() + 1), slice);
            }
            break;
        }
    }
    return text;
}

std::string nested(int depth, std::string_view open, std::string_view inner, std::string_view close)
{
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += open;
    out += inner;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

// --- The texts --------------------------------------------------------------

struct Written {
    std::string text;
    bool readable;
};

// Texts written by hand around what a reader gets wrong, each with whether
// simdjson reads it.
std::vector<Written> handWrittenTexts()
{
    std::string digits800;
    for (int i = 0; i < 800; ++i)
        digits800 += static_cast<char>('1' + i % 9);
    std::string wideObject = "{";
    for (int i = 0; i < 100; ++i)
        wideObject += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    wideObject += R"("k5":"again","k99":[99],"k0":{"first":false}})";
    std::string rows = "[";
    for (int i = 0; i < 200; ++i)
        rows += (i ? "," : "")
            + (i % 7 ? R"({"id":)" + std::to_string(i) + R"(,"name":"n","ok":true})"s
                     : R"({"ok":false,"id":)" + std::to_string(i) + R"(,"id":-1})"s);
    rows += "]";
    // Every array opening on a number takes a word more than its marks:
    // a reply of nothing else outgrows the room first set aside for it.
    std::string numberArrays = "[";
    for (int i = 0; i < 5000; ++i)
        numberArrays += (i ? ",[" : "[") + std::to_string(i) + ".5" + (i % 3 ? "]" : ",-7]");
    numberArrays += "]";
    const std::string longText(100000, 'a');
    std::string longEscaped;
    for (int i = 0; i < 10000; ++i)
        longEscaped += i % 3 ? "ab\\n\\u00e9\\\"" : "\\ud83d\\ude00x";

    return {
        // Nothing, or nothing but white space.
        { "", false },
        { " \t\r\n", false },
        { "\f", false },
        // Containers, empty and broken.
        { "{}", true },
        { "[]", true },
        { " { } ", true },
        { "[ ]", true },
        { "[1,]", false },
        { "[,1]", false },
        { "[1,,2]", false },
        { R"({"a":1,})", false },
        { R"({,"a":1})", false },
        { R"({"a" 1})", false },
        { R"({"a":})", false },
        { R"({"a"})", false },
        { R"({"a",1})", false },
        { "{1:2}", false },
        { "{a:1}", false },
        { "{'a':1}", false },
        { "[1 2]", false },
        { "[1]x", false },
        { "[1] [2]", false },
        { "[1]]", false },
        { "[[1]", false },
        { "{\"a\":1}}", false },
        { "[}", false },
        { "{]", false },
        { "]", false },
        { "}", false },
        { ":", false },
        { ",", false },
        { R"([{"a":[{"b":{}}]},[[]],{}])", true },
        // Atoms.
        { "true", true },
        { "false", true },
        { "null", true },
        { "tru", false },
        { "truex", false },
        { "[true1]", false },
        { "[truefalse]", false },
        { "nul", false },
        { "nulll", false },
        { "[nul]", false },
        { "True", false },
        { "NULL", false },
        { "[null,true,false]", true },
        { "[true ,false\t,null\n]", true },
        // Numbers.
        { "1", true },
        { " 7 ", true },
        { "-", false },
        { "[-]", false },
        { "-0", true },
        { "-0.0", true },
        { "0.0", true },
        { "-0e0", true },
        { "01", false },
        { "-01", false },
        { "00", false },
        { "1.", false },
        { "[1.]", false },
        { ".5", false },
        { "1e", false },
        { "1e+", false },
        { "1e-", false },
        { "1E5", true },
        { "1e05", true },
        { "1.5E-5", true },
        { "+1", false },
        { "0x10", false },
        { "1.5.5", false },
        { "1e5e5", false },
        { "--1", false },
        { "1-1", false },
        { "Infinity", false },
        { "NaN", false },
        { "[-Infinity]", false },
        { "1.5e308", true },
        { "4.9e-324", true },
        { "2e-324", true },
        { "3e-324", true },
        { "2.2250738585072011e-308", true },
        { "2.2250738585072014e-308", true },
        { "1.7976931348623157e308", true },
        { "1.7976931348623158e308", true },
        { "0.1", true },
        { "0.30000000000000004", true },
        { "9007199254740993", true },
        { "1.00000000000000011102230246251565404236316680908203125", true },
        { "1.00000000000000011102230246251565404236316680908203124", true },
        { "1.00000000000000011102230246251565404236316680908203126", true },
        { "2.4703282292062327e-324", true },
        { "2.4703282292062328e-324", true },
        { "1.7976931348623158079e308", true },
        { "7.2057594037927933e16", true },
        { "[5e-324,-5e-324,2.225073858507201e-308,2.2250738585072012e-308]", true },
        { "9007199254740993.0", true },
        { "36028797018963967", true },
        { "36028797018963968", true },
        { "-36028797018963968", true },
        { "-36028797018963969", true },
        { "[72057594037927935,72057594037927936,-72057594037927936,-72057594037927937]", true },
        { "9223372036854775807", true },
        { "9223372036854775808", true },
        { "-9223372036854775808", true },
        { "-9223372036854775807", true },
        { "18446744073709551615", true },
        { "18446744073709551614", true },
        { "[18446744073709551615,-9223372036854775808,9223372036854775807]", true },
        // Either side of nineteen digits, the most read without a check.
        { "[9999999999999999999,1000000000000000000,10000000000000000000,-999999999999999999]", true },
        { "[99999999999999999999,18446744073709551616,-9999999999999999999,-18446744073709551616]", true },
        { "[00000000000000000001]", false },
        { "[184467440737095516150,1844674407370955161.5,9999999999999999999.5]", true },
        { "0." + digits800, true },
        { "1." + digits800, true },
        { "-" + digits800.substr(0, 300) + "e-280", true },
        { "0." + std::string(400, '0') + "1e400", true },
        // Past 64 bits and the double range: kept as its text.
        { "[" + digits800 + "]", true },
        { "1" + std::string(30, '0') + "e-20", true },
        { "123456789012345678901234567890.5", true },
        { "1.000000000000000000000000000001", true },
        { "[1.0e1,10,1e1,10.0]", true },
        // Short decimal fractions, and those a step past what a double's
        // digits and powers of ten hold exactly.
        { "[36.5,-123.456,60.25,0.05,99.99,-0.5]", true },
        { "[900719925474099.3,9007199254740.993,9007199254740993.5,4503599627370497.5]", true },
        { "[0.0000000000000000000001,0.00000000000000000000001,1.0000000000000000000001]", true },
        { "[0.1,0.2,0.3,0.7,1.1,2.675,1.005,8.345]", true },
        // Strings and their escapes.
        { R"("")", true },
        { R"("s")", true },
        { R"("\"\\\/\b\f\n\r\t")", true },
        { R"("\u0000")", true },
        { R"("a\u0000b")", true },
        { R"("\u00e9\u4e2d\u00E9\u4E2D")", true },
        { R"("\u0041\u007f\u0080\u07ff\u0800\uffff")", true },
        { R"("\ud83d\ude00")", true },
        { R"("\uD83D\uDE00")", true },
        { R"("\ud800\udc00\udbff\udfff")", true },
        { R"("\ud83d")", false },
        { R"("\ud83dx")", false },
        { R"("\ud83d\n")", false },
        { R"("\ude00")", false },
        { R"("\ud83d\u0041")", false },
        { R"("\ud83d\ud83d")", false },
        { R"("\ud83d\u00")", false },
        { R"("\ud83d\")", false },
        { R"("\x")", false },
        { R"("\a")", false },
        { R"("\U0041")", false },
        { R"("\'")", false },
        { R"("\u12")", false },
        { R"("\u12G4")", false },
        { R"("\u")", false },
        { R"("\u 123")", false },
        { R"("\\")", true },
        { R"("\\\"")", true },
        { R"("\\\\")", true },
        { "\"\\\"", false },
        { "\"\\", false },
        { "\"abc", false },
        { "\"", false },
        { R"(["a"])", true },
        { R"(["a)", false },
        { R"("a"")", false },
        { R"("a""b")", false },
        { R"(["a""b"])", false },
        { R"(["a"1])", false },
        { R"([1"a"])", false },
        { R"('a')", false },
        // Characters a string may not hold raw.
        { "\"\x01\"", false },
        { "\"\x1f\"", false },
        { "\"\t\"", false },
        { "\"\n\"", false },
        { "\"\r\"", false },
        { "\"a\0b\""s, false },
        { "\"\x7f\"", true },
        { "\" \"", true },
        { "[1,\"\x7f\x7f\",2]", true },
        // UTF-8, whole and broken.
        { "\"中文\"", true },
        { "\"é😀€\"", true },
        { "\"\xf4\x8f\xbf\xbf\"", true },
        { "\"\xff\"", false },
        { "\"\xfe\"", false },
        { "\"\x80\"", false },
        { "\"\xbf\"", false },
        { "\"\xc3\"", false },
        { "\"\xc3\x28\"", false },
        { "\"\xe4\xb8\"", false },
        { "\"\xf0\x9f\x98\"", false },
        { "\"\xf0\x9f\"", false },
        { "\"\xc0\xaf\"", false },
        { "\"\xc1\xbf\"", false },
        { "\"\xe0\x80\xaf\"", false },
        { "\"\xf0\x80\x80\xaf\"", false },
        { "\"\xed\xa0\x80\"", false },
        { "\"\xed\xbf\xbf\"", false },
        { "\"\xed\xa0\xbd\xed\xb8\x80\"", false },
        { "\"\xf4\x90\x80\x80\"", false },
        { "\"\xf5\x80\x80\x80\"", false },
        { "\"\xf8\x88\x80\x80\x80\"", false },
        { "[1]\xff", false },
        { "\xef\xbb\xbf[1]", false },
        { "[\"a\",\xff]", false },
        { "{\"\xff\":1}", false },
        { "{\"中\":\"文\"}", true },
        // Keys: escaped, repeated, odd.
        { R"({"a\u0062":1})", true },
        { R"({"ab":1,"a\u0062":2})", true },
        { R"({"\u5b66\u6821":1,"学校":2,"x":3})", true },
        { R"({"a":1,"b":2,"a":3})", true },
        { R"({"a":{"x":1},"b":0,"a":[2,{"y":3}]})", true },
        { R"({"a":1,"a":2,"a":3,"a":null})", true },
        { R"({"":1,"":2})", true },
        { R"({"\u0000":1,"\u0000a":2})", true },
        { R"({"\"":1,"\\":2,"\/":3,"/":4})", true },
        { R"([{"a":1,"a":2},{"a":3},{"b":4,"a":5,"b":6}])", true },
        { wideObject, true },
        { rows, true },
        { numberArrays, true },
        { nested(200, "[", "1.25", "]"), true },
        { "[" + nested(200, "[1e3,", "2", "]") + "]", true },
        // Top levels of every kind, with white space and without.
        { "\"s\"", true },
        { "  \"s\"  ", true },
        { "123", true },
        { "123 ", true },
        { "-1.5e3\n", true },
        { "true\t", true },
        { "null\r\n", true },
        { "[1] ", true },
        { "{\"a\":1}\n\n", true },
        { "1 2", false },
        { "\"a\" \"b\"", false },
        { "truefalse", false },
        { "{\"a\":1}garbage", false },
        { "{\"a\":1},", false },
        { "[1]\0"s, false },
        { "{\"a\":1}\0garbage"s, false },
        { "\0[1]"s, false },
        { "[1,\0 2]"s, false },
        { "\"a\"\0"s, false },
        { "1\0"s, false },
        // Long texts, plain and escaped.
        { "\"" + longText + "\"", true },
        { "[\"" + longText + "\",\"" + longText.substr(0, 77) + "\"]", true },
        { "\"" + longEscaped + "\"", true },
        { "{\"" + longText.substr(0, 5000) + "\":\"" + longEscaped.substr(0, 50000) + "\"}", true },
        { "\"" + longText, false },
        { "\"" + longText + "\\\"", false },
        { "\"" + longText + "\x01\"", false },
        { "\"" + longText + "\xc3\"", false },
    };
}

// --- The tests --------------------------------------------------------------

TEST_F(DataJsonReaderTest, ReaderAgreesWithSimdjsonOnHandWrittenTexts)
{
    Disagreements disagreements;
    for (const auto& [text, readable] : handWrittenTexts()) {
        EXPECT_EQ(mustRead(text), readable) << "\"" << readerTestLiteral(text, 200) << "\"";
        disagreements.check(text, "hand-written");
    }
}

TEST_F(DataJsonReaderTest, NestingAtTheDepthCapIsReadOrRefusedAsSimdjsonDoes)
{
    Disagreements disagreements;
    bool someRead = false;
    bool someRefused = false;
    for (int depth = DataJson::kMaxDepth - 2; depth <= DataJson::kMaxDepth + 2; ++depth) {
        const std::string texts[] = {
            nested(depth, "[", "", "]"),
            nested(depth, "[", "1", "]"),
            nested(depth, "[", "[]", "]"),
            nested(depth, "{\"a\":", "1", "}"),
            nested(depth, "{\"a\":", "{}", "}"),
            nested(depth, "{\"a\":", "[]", "}"),
            nested(depth / 2, "[{\"k\":", "0", "}]"),
            nested(depth, " [ ", " \"deep\" ", " ] "),
            "[1,{\"x\":" + nested(depth, "[", "null", "]") + "},2]",
            "{\"a\":" + nested(depth - 1, "[", "true", "]") + ",\"b\":" + nested(depth - 1, "{\"c\":", "0", "}") + "}",
            // Cut short at the deepest point.
            nested(depth, "[", "", ""),
        };
        for (std::size_t form = 0; form < std::size(texts); ++form) {
            const std::string& text = texts[form];
            std::string origin = "nesting " + std::to_string(form) + " at depth " + std::to_string(depth);
            (mustRead(text) ? someRead : someRefused) = true;
            disagreements.check(text, origin);
            disagreements.check(text, origin, Held::InBuffer, ']');
        }
    }
    // The cap lies within the depths tried.
    EXPECT_TRUE(someRead);
    EXPECT_TRUE(someRefused);
}

// Escapes, closing quotes and bad bytes land at every place of the reader's
// 16-, 32- and 64-byte blocks, in values and in keys.
TEST_F(DataJsonReaderTest, EscapesAtEveryPlaceOfABlockReadAsSimdjsonReadsThem)
{
    static const char* const kMiddles[] = { "\\\"", "\\\\", "\\\\\\\"", "\\\\\\\\", "\\u00e9", "\\ud83d\\ude00", "\\n",
        "\\/", "\\u0000", "中", "😀", "\\", "\\u12", "\\ud83d", "\xc3", "\xff", "\x01", "\"", "\\\\\"" };
    Disagreements disagreements;
    for (std::size_t before = 0; before <= 136; ++before) {
        std::string pad(before, 'a');
        for (const char* middle : kMiddles) {
            std::string atEnd = "\"" + pad + middle + "\"";
            std::string inside = "[\"" + pad + middle + "bc\",1]";
            std::string asKey = "{\"" + pad + middle + "\":\"" + middle + pad + "\"}";
            std::string leading = std::string(before, ' ') + "\"" + middle + "\"";
            for (const auto& text : { atEnd, inside, asKey, leading }) {
                disagreements.check(text, "after " + std::to_string(before) + " bytes");
                disagreements.check(text, "after " + std::to_string(before) + " bytes", Held::InBuffer, '"');
            }
        }
    }
}

// A row's key is first matched against the key the row before had at that
// field, whose bytes are held beside it when they are few. Keys of every
// length around that, differing from the one before by one byte at each
// place, cut short, run on, escaped or followed by white space, read as
// simdjson reads them; and so do the values after them.
TEST_F(DataJsonReaderTest, KeysNearTheRowBeforesReadAsSimdjsonReadsThem)
{
    Disagreements disagreements;
    std::size_t rows = 0;
    for (std::size_t length = 0; length <= 20; ++length) {
        std::string key;
        for (std::size_t i = 0; i < length; ++i)
            key += static_cast<char>('a' + i % 26);
        std::vector<std::pair<std::string, std::string>> others;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = key;
            changed[at] = 'Z';
            others.push_back({ changed, "a byte changed at " + std::to_string(at) });
        }
        others.push_back({ key, "the same key" });
        others.push_back({ key + "x", "run on by a byte" });
        others.push_back({ key + "\\u0041", "run on by an escape" });
        if (length > 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(key.back()));
            others.push_back({ key.substr(0, length - 1), "cut short by a byte" });
            others.push_back({ key.substr(0, length - 1) + escaped, "the same key, its last byte escaped" });
            others.push_back({ "\\\\" + key.substr(1), "its first byte an escaped backslash" });
        }
        for (const auto& [other, how] : others) {
            // The key at the first and second field, the row before and the
            // rows after holding it as written and with space after it.
            for (const char* space : { "", " ", "\n\t " }) {
                std::string first = "{\"" + key + "\":1,\"id\":\"v\"}";
                std::string second = "{\"" + other + "\"" + space + ":\"w\",\"id\":2}";
                std::string third = "{\"id\":3,\"" + other + "\"" + space + ":[\"" + key + "\"]}";
                std::string fourth = "{\"id\":4,\"" + key + "\":{\"" + other + "\":5}}";
                std::string text = "[" + first + "," + second + "," + first + "," + third + "," + third + "," + fourth
                    + "," + second + "]";
                std::string origin = "a key of " + std::to_string(length) + " bytes, " + how;
                disagreements.check(text, origin);
                disagreements.check(text, origin, Held::InBuffer, '"');
                ++rows;
            }
        }
    }
    EXPECT_GT(rows, 500u);
}

// A number past what 64-bit integers and doubles hold reads as the nearest
// double (an integer) or as its text (past the double range); the rest of
// the text reads as it is. The right column is JSON simdjson reads to the
// same values. A number JSON does not allow, or one where no value may
// stand, still spoils the text.
TEST_F(DataJsonReaderTest, NumbersPastTheirRangeReadAsTheNearestDoubleOrTheirText)
{
    const std::string nines(400, '9');
    const struct {
        std::string text;
        std::string readsAs;
    } cases[] = {
        { "1e400", R"("1e400")" },
        { "-1e400", R"("-1e400")" },
        { "[1e400,2]", R"(["1e400",2])" },
        { "[2, -1E+400 ]", R"([2,"-1E+400"])" },
        { R"({"a":1e999,"b":-1.5e400,"c":3})", R"({"a":"1e999","b":"-1.5e400","c":3})" },
        { R"({"a":{"b":[1e400]}})", R"({"a":{"b":["1e400"]}})" },
        { "1.7976931348623159e308", R"("1.7976931348623159e308")" },
        { "1.7976931348623158e308", "1.7976931348623157e308" },
        { "-9223372036854775809", "-9223372036854775808.0" },
        { "18446744073709551616", "18446744073709551616.0" },
        { "100000000000000000000", "1e20" },
        { "-100000000000000000000", "-1e20" },
        { "[123456789012345678901234567890]", "[1.2345678901234568e29]" },
        { nines, "\"" + nines + "\"" },
        { "[-" + nines + "]", "[\"-" + nines + "\"]" },
        { R"({"big":1e400,"text":"1e400 \" 100000000000000000000"})",
            R"({"big":"1e400","text":"1e400 \" 100000000000000000000"})" },
        // Past the double range toward zero is zero, kept signed.
        { "1.5e-400", "0.0" },
        { "-1.5e-400", "-0.0" },
        { "[1e-400,-1e-400]", "[0.0,-0.0]" },
    };
    Disagreements disagreements;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        auto ours = DataJson::parse(c.text);
        ASSERT_TRUE(ours);
        simdjson::dom::element root;
        ASSERT_EQ(referenceParser().parse(simdjson::padded_string(c.readsAs)).get(root), simdjson::SUCCESS);
        auto difference = builtDifference(*ours, root, "$");
        EXPECT_FALSE(difference) << difference.what << " at " << difference.at;
        disagreements.check(c.text, "past range");
        disagreements.check(c.text, "past range", Held::InString, '9');
    }
    // Where no value may stand, or written as JSON writes no number, or
    // beside anything else that spoils the text.
    const std::string refused[] = {
        "{1e400:1}",
        "[1e400,{1e400:1}]",
        "[1e400,{100000000000000000000:1}]",
        "[01e400]",
        "[1e400,01]",
        "[-01e400]",
        "[1.e400]",
        "[1e400.5]",
        "[1e+-400]",
        "[012345678901234567890123]",
        "[-012345678901234567890]",
        "[1e400",
        "1e400]",
        "[1e400 1]",
        "1e400x",
        "[1e400x]",
        "[1e400,--1]",
        "[1e400,\"a]",
        "{\"a\":1e400,}",
        "{\"a\":1e400,\"b\":}",
        "[1e400,tru]",
        "[1e400]\xff",
    };
    for (const auto& text : refused) {
        EXPECT_FALSE(DataJson::parse(text)) << text;
        disagreements.check(text, "past range, refused");
    }
}

TEST_F(DataJsonReaderTest, GeneratedRepliesReadAsSimdjsonReadsThem)
{
    Disagreements disagreements;
    for (std::uint32_t seed : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u }) {
        ReplyWriter writer(seed, seed % 2 == 1);
        for (int n = 0; n < 40; ++n) {
            std::string text = writer.reply(1 + writer.below(120));
            std::string origin = "seed " + std::to_string(seed) + " reply " + std::to_string(n);
            ASSERT_TRUE(mustRead(text)) << origin << ": \"" << readerTestLiteral(text) << "\"";
            disagreements.check(text, origin);
        }
    }
}

// Integers of every length up to past 64 bits, whose digits the reader takes
// eight at a time, in every place and before every kind of byte, and cut at
// the end of a buffer that runs on with digits.
TEST_F(DataJsonReaderTest, IntegersOfEveryLengthReadAsSimdjsonReadsThem)
{
    Disagreements disagreements;
    for (std::size_t length = 1; length <= 22; ++length) {
        std::string counting, nines(length, '9'), leadingZero = "0" + std::string(length - 1, '5');
        for (std::size_t i = 0; i < length; ++i)
            counting += static_cast<char>('1' + i % 9);
        for (const std::string& digits : { counting, nines, leadingZero }) {
            for (const char* sign : { "", "-" }) {
                std::string n = sign + digits;
                std::string origin = "integer \"" + n + "\"";
                for (const std::string& text : { n, "[" + n + "]", "[" + n + ",1]", "{\"a\":" + n + "}", "[" + n + " ]",
                         "[" + n + ".5]", "[" + n + "e2]", "[" + n + "x]", "[" + n + "\"\"]" }) {
                    disagreements.check(text, origin);
                    disagreements.check(text, origin, Held::InBuffer, '7');
                }
            }
        }
    }
}

// A large reply is written into blocks of their own, which its document
// takes and gives back when it goes, for the next reply to be written into.
// Each reply reads as it would alone, whether the documents before it are
// still held or were let go, and a held one keeps what it read.
TEST_F(DataJsonReaderTest, RepliesOfEverySizeReadAsAloneWhileOthersAreHeldOrLetGo)
{
    auto rowsOf = [](int count, int from) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(from + i) + ",\"v\":[" + std::to_string(i)
                + ".5],\"t\":\"row " + std::to_string(from + i) + "\"}";
        return text + "]";
    };
    const std::string small = rowsOf(20, 0);
    const std::string tall = rowsOf(20000, 0);
    const std::string taller = rowsOf(60000, 1000000);
    const std::string texts = "{\"a\":\"" + std::string(300u << 10, 'x') + "\",\"b\":[1,2]}";
    for (const std::string* text : { &small, &tall, &small, &texts, &small, &taller, &tall }) {
        EXPECT_FALSE(documentDifference(*text, Held::InBuffer, ' ')) << text->size() << " bytes";
        auto first = DataJson::read(*text);
        auto second = DataJson::read(*text);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->bytesForTesting(), second->bytesForTesting());
    }

    auto lastOf = [](const DataItemArrayPtr& rows) { return rows->getItem(rows->size() - 1); };
    // Held while larger and smaller replies are read after it.
    auto held = DataItemArray::fromJSONString(tall);
    for (const std::string* text : { &taller, &small, &texts, &tall, &taller }) {
        auto rows = DataItemArray::fromJSONString(*text);
        ASSERT_TRUE(rows) << text->size() << " bytes";
    }
    ASSERT_EQ(held->size(), 20000u);
    EXPECT_EQ(lastOf(held)->getInt("id"), 19999);
    EXPECT_EQ(lastOf(held)->getString("t"), "row 19999");
    // Read after a larger one was let go, into the blocks it gave back, and
    // again after a smaller one.
    auto after = DataItemArray::fromJSONString(taller);
    ASSERT_EQ(after->size(), 60000u);
    EXPECT_EQ(lastOf(after)->getInt("id"), 1059999);
    EXPECT_EQ(lastOf(after)->getString("t"), "row 1059999");
    EXPECT_EQ(after->getItem(7)->getDataItemArray("v")->getString(0), "7.5");
    after.reset();
    auto again = DataItemArray::fromJSONString(tall);
    ASSERT_EQ(again->size(), 20000u);
    EXPECT_EQ(again->getItem(19998)->getString("t"), "row 19998");
    EXPECT_EQ(held->getItem(12345)->getString("t"), "row 12345");
    EXPECT_EQ(DataItem::fromJSONString(texts)->getString("a").size(), 300u << 10);
}

// Threads reading and letting go large replies at once take the blocks
// given back in turn; each reads only its own reply.
TEST_F(DataJsonReaderTest, ThreadsReadingLargeRepliesEachReadTheirOwn)
{
    constexpr int kThreads = 4;
    std::vector<std::string> texts;
    for (int t = 0; t < kThreads; ++t) {
        std::string text = "[";
        for (int i = 0; i < 8000 + 3000 * t; ++i)
            text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(t) + ",\"t\":\"thread " + std::to_string(t) + "\"}";
        texts.push_back(text + "]");
    }
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            DataItemArrayPtr kept;
            for (int round = 0; round < 12; ++round) {
                auto rows = DataItemArray::fromJSONString(texts[static_cast<std::size_t>(t)]);
                if (!rows || rows->size() != static_cast<std::size_t>(8000 + 3000 * t)) {
                    ++wrong;
                    continue;
                }
                for (std::size_t i = 0; i < rows->size(); i += 997)
                    if (rows->getItem(i)->getInt("id") != t
                        || rows->getItem(i)->getString("t") != "thread " + std::to_string(t))
                        ++wrong;
                if (round % 3 == 0)
                    kept = rows; // one held over the next rounds
            }
            if (kept && kept->getItem(kept->size() - 1)->getInt("id") != t)
                ++wrong;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(DataJsonReaderTest, MutatedRepliesAreReadOrRefusedAsSimdjsonDoes)
{
    static constexpr char kFillers[] = { '1', '"', '\\', ' ', ']', 'e', '0', '}' };
    Disagreements disagreements;
    for (std::uint32_t seed : { 101u, 202u, 303u, 404u, 505u, 606u, 707u, 808u }) {
        ReplyWriter writer(seed, seed % 2 == 1);
        for (int n = 0; n < 3; ++n) {
            std::string text = writer.reply(10 + writer.below(40));
            for (int m = 0; m < 250; ++m) {
                std::string mutant = mutated(text, writer);
                std::string origin
                    = "seed " + std::to_string(seed) + " reply " + std::to_string(n) + " mutant " + std::to_string(m);
                static constexpr Held kHeld[] = { Held::Copied, Held::Copied, Held::ShortOfPadding, Held::InBuffer };
                disagreements.check(mutant, origin, kHeld[m % 4], kFillers[m / 4 % std::size(kFillers)]);
            }
        }
    }
}

// A text read where it lies, with bytes after it that would finish or
// spoil it were they read, reads as its copy does.
TEST_F(DataJsonReaderTest, TextsReadWhereTheyLieReadAsTheirCopies)
{
    const struct {
        const char* text;
        char after;
    } endings[] = {
        { "123", '4' },
        { "12", '3' },
        { "-", '1' },
        { "-1", '0' },
        { "1.", '5' },
        { "1.5", 'e' },
        { "1e", '5' },
        { "1e5", '0' },
        { "0", '1' },
        { "9223372036854775807", '0' },
        { "18446744073709551615", '0' },
        { "1e30", '0' },
        { "1e300", '9' },
        { "tru", 'e' },
        { "true", 'x' },
        { "fals", 'e' },
        { "nul", 'l' },
        { "null", 'l' },
        { "\"abc", '"' },
        { "\"abc\\", '"' },
        { "\"\\u00e", '9' },
        { "\"\\ud83d", '\\' },
        { "\"\xc3", '\xa9' },
        { "[1", ']' },
        { "[1,", '2' },
        { "{\"a\":1", '}' },
        { "{\"a\"", ':' },
        { "[\"a\",tru", 'e' },
        { "[1]", ']' },
        { "\"s\"", '"' },
    };
    Disagreements disagreements;
    for (const auto& [text, after] : endings) {
        for (Held held : { Held::InString, Held::InBuffer, Held::ShortOfPadding })
            disagreements.check(text, "cut before its end", held, after);
    }
    for (const auto& [text, readable] : handWrittenTexts()) {
        for (char after : { '1', '"', '\\', ']', ' ' })
            disagreements.check(text, "hand-written", after == '"' ? Held::InString : Held::InBuffer, after);
    }
    ReplyWriter writer(77, true);
    for (int n = 0; n < 30; ++n) {
        std::string text = writer.reply(1 + writer.below(40));
        for (std::size_t cut : { text.size(), text.size() / 2, text.size() - 1 }) {
            std::string_view head = std::string_view(text).substr(0, cut);
            char after = cut < text.size() ? text[cut] : '1';
            disagreements.check(
                head, "reply " + std::to_string(n) + " cut at " + std::to_string(cut), Held::InString, after);
            disagreements.check(
                head, "reply " + std::to_string(n) + " cut at " + std::to_string(cut), Held::InBuffer, after);
        }
    }
}

} // namespace
