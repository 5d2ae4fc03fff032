#include "DataJson.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DataJson {

namespace {

// Replies larger than this are read by a reader of their own (see read).
constexpr std::size_t kReusedParserLimit = 4u << 20;

// A parser with the padded copy of the text it reads, both kept between
// replies so a parse allocates nothing of its own.
struct Reader {
    simdjson::dom::parser parser;
    std::vector<char> padded;
    bool capped = false;
};

// Where the length, characters and end mark of the string of a tape word
// end in the parser's texts.
std::size_t documentTextEnd(const simdjson::dom::document& parsed, std::uint64_t word)
{
    std::uint64_t offset = word & ((std::uint64_t { 1 } << 56) - 1);
    std::uint32_t size;
    std::memcpy(&size, parsed.string_buf.get() + offset, sizeof size);
    return static_cast<std::size_t>(offset) + sizeof size + size + 1;
}

// The used part of the parser's texts: up to the end of the last string on
// the tape. A number's value is the word after its type and may look like
// any type, so a word is taken for a string only when the words before it
// show it is not a number's value: before a run of k words that look like
// number types stands a true type word, and the types and values alternate
// from there.
std::size_t usedTextBytes(const simdjson::dom::document& parsed, std::size_t words)
{
    const std::uint64_t* tape = parsed.tape.get();
    auto isNumberType = [](std::uint64_t word) {
        char type = static_cast<char>(word >> 56);
        return type == 'l' || type == 'u' || type == 'd';
    };
    for (std::size_t at = words - 1; at-- > 1;) {
        if (static_cast<char>(tape[at] >> 56) != '"')
            continue;
        std::size_t run = 0;
        while (at - run > 1 && isNumberType(tape[at - run - 1]))
            ++run;
        if (run % 2 == 0)
            return documentTextEnd(parsed, tape[at]);
    }
    return 0;
}

// The parsed reply copied to exact size: the tape up to its final word and
// the texts up to the end of the last string.
DataDocument::Ref keep(const simdjson::dom::document& parsed)
{
    const std::uint64_t* tape = parsed.tape.get();
    auto words = static_cast<std::size_t>(tape[0] & ((std::uint64_t { 1 } << 56) - 1));
    std::size_t bytes = usedTextBytes(parsed, words);
    return DataDocument::create(tape, words, reinterpret_cast<const char*>(parsed.string_buf.get()), bytes);
}

// A number JSON allows that neither a 64-bit integer nor a double holds: an
// integer past 64 bits, which becomes the nearest double, or a number past
// the double range, which keeps its text as a string (as other JSON readers
// keep such numbers rather than refuse the whole text). nullopt for any
// other token, which is left as it is.
std::optional<std::string> widenedNumber(std::string_view token)
{
    bool integral = token.find_first_of(".eE") == std::string_view::npos;
    const char* first = token.data();
    const char* last = first + token.size();
    if (integral) {
        std::int64_t signedValue = 0;
        auto [end, ec] = std::from_chars(first, last, signedValue);
        if (ec != std::errc::result_out_of_range || end != last)
            return std::nullopt;
        std::uint64_t unsignedValue = 0;
        auto [uend, uec] = std::from_chars(first, last, unsignedValue);
        if (uec == std::errc() && uend == last)
            return std::nullopt;
    }
    // Read in the C locale: the process's locale may use another decimal mark.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string text(token);
    char* end = nullptr;
    double value = strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    if (std::isinf(value))
        return "\"" + text + "\"";
    if (!integral)
        return std::nullopt;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (written.ec != std::errc())
        return std::nullopt;
    return std::string(buffer, written.ptr);
}

// The text with every number `widenedNumber` changes replaced; nullopt
// when there is none. Strings are copied as they are.
std::optional<std::string> widenNumbers(std::string_view json)
{
    auto isNumberChar
        = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; };
    std::string out;
    out.reserve(json.size() + 16);
    bool changed = false;
    std::size_t at = 0;
    while (at < json.size()) {
        char c = json[at];
        std::size_t next = at + 1;
        if (c == '"') {
            while (next < json.size() && json[next] != '"')
                next += json[next] == '\\' ? 2 : 1;
            next = std::min(next + 1, json.size());
            out.append(json.substr(at, next - at));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (next < json.size() && isNumberChar(json[next]))
                ++next;
            auto token = json.substr(at, next - at);
            if (auto wide = widenedNumber(token)) {
                out += *wide;
                changed = true;
            } else {
                out.append(token);
            }
        } else {
            out.push_back(c);
        }
        at = next;
    }
    if (!changed)
        return std::nullopt;
    return out;
}

DataDocument::Ref parseWith(Reader& reader, std::string_view json, simdjson::error_code& error)
{
    auto& padded = reader.padded;
    if (padded.size() < json.size() + simdjson::SIMDJSON_PADDING)
        padded.resize(json.size() + simdjson::SIMDJSON_PADDING);
    if (!json.empty())
        std::memcpy(padded.data(), json.data(), json.size());
    std::memset(padded.data() + json.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    error = reader.parser.parse(padded.data(), json.size(), false).get(root);
    if (error)
        return {};
    return keep(reader.parser.doc);
}

} // namespace

DataDocument::Ref read(std::string_view json)
{
    // Replies up to the limit share one reader; a larger one gets a reader
    // of its own, kept while large replies follow one another and given back
    // at the next ordinary reply.
    thread_local Reader usual;
    thread_local std::unique_ptr<Reader> large;
    Reader* reader = &usual;
    if (json.size() > kReusedParserLimit) {
        if (!large)
            large = std::make_unique<Reader>();
        reader = large.get();
    } else {
        large.reset();
    }
    if (!reader->capped)
        reader->capped = !reader->parser.allocate(simdjson::SIMDJSON_PADDING, kMaxDepth);
    if (!reader->capped)
        return {};
    simdjson::error_code error = simdjson::SUCCESS;
    auto document = parseWith(*reader, json, error);
    if (document || error != simdjson::NUMBER_ERROR)
        return document;
    // Only a text with a number past the reader's range is read twice.
    auto widened = widenNumbers(json);
    if (!widened)
        return {};
    return parseWith(*reader, *widened, error);
}

namespace {

// --- Writing ---------------------------------------------------------------

using Json = nlohmann::ordered_json;

bool toJson(const DataValue& value, Json& out, int depth);

// The writer's object keeps keys in order in a plain vector and finds a key
// by walking it; a large record is filled through an index of its own, so
// writing it stays linear. A key met twice keeps its first place and its
// last value.
bool itemToJson(const DataItem& item, Json& out, int depth)
{
    constexpr std::size_t kWalkedKeys = 16;
    out = Json::object();
    const auto& entries = item.toDictionary();
    auto& fields = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
    std::unordered_map<std::string_view, std::size_t> index;
    if (entries.size() > kWalkedKeys) {
        fields.reserve(entries.size());
        index.reserve(entries.size());
    }
    for (const auto& [key, value] : entries) {
        Json child;
        if (!toJson(value, child, depth + 1))
            return false;
        if (child.is_discarded())
            continue;
        if (entries.size() <= kWalkedKeys) {
            out[key.str()] = std::move(child);
            continue;
        }
        auto [at, fresh] = index.try_emplace(key.str(), fields.size());
        if (fresh)
            fields.emplace_back(key.str(), std::move(child));
        else
            fields[at->second].second = std::move(child);
    }
    return true;
}

bool arrayToJson(const DataItemArray& list, Json& out, int depth)
{
    out = Json::array();
    for (const auto& value : list.toArray()) {
        Json child;
        if (!toJson(value, child, depth + 1))
            return false;
        if (!child.is_discarded())
            out.push_back(std::move(child));
    }
    return true;
}

// Leaves `out` discarded for values JSON cannot carry; NO when the writer
// must fail.
bool toJson(const DataValue& value, Json& out, int depth)
{
    if (depth > kMaxDepth)
        return false;
    switch (value.kind()) {
    case DataValue::Kind::String:
        out = std::string(*value.string());
        return true;
    case DataValue::Kind::Integer:
        out = std::get<std::int64_t>(value.variant());
        return true;
    case DataValue::Kind::Double: {
        double d = std::get<double>(value.variant());
        if (!std::isfinite(d))
            return false;
        out = d;
        return true;
    }
    case DataValue::Kind::Boolean:
        out = std::get<bool>(value.variant());
        return true;
    case DataValue::Kind::Item:
        return itemToJson(*value.item(), out, depth);
    case DataValue::Kind::Array:
        return arrayToJson(*value.array(), out, depth);
    case DataValue::Kind::Result: {
        auto object = value.result()->toJSONObject();
        return itemToJson(*object, out, depth);
    }
    case DataValue::Kind::Nil:
    case DataValue::Kind::Null:
    case DataValue::Kind::Bytes:
    case DataValue::Kind::Object:
        out = Json(Json::value_t::discarded);
        return true;
    }
    return true;
}

} // namespace

std::optional<DataValue> parse(std::string_view json)
{
    auto document = read(json);
    if (!document)
        return std::nullopt;
    return document->valueAt(DataDocument::kTop);
}

bool parseObjectInto(std::string_view json, DataItem& into)
{
    auto document = read(json);
    if (!document || document->type(DataDocument::kTop) != DataDocument::Object)
        return false;
    // An empty record becomes the view itself.
    DataItem view(DataDocumentPlace { document.get(), DataDocument::kTop });
    into.append(std::move(view));
    return true;
}

bool parseArrayInto(std::string_view json, DataItemArray& into)
{
    auto document = read(json);
    if (!document || document->type(DataDocument::kTop) != DataDocument::Array)
        return false;
    DataItemArray view(DataDocumentPlace { document.get(), DataDocument::kTop });
    into.append(std::move(view));
    return true;
}

namespace {

std::string dump(const Json& json)
{
    try {
        return json.dump(2);
    } catch (const Json::exception&) {
        // Text that is not UTF-8 cannot be written.
        return {};
    }
}

} // namespace

std::string write(const DataValue& value)
{
    Json json;
    if (!toJson(value, json, 0) || json.is_discarded())
        return {};
    return dump(json);
}

std::string writeItem(const DataItem& item)
{
    Json json;
    if (!itemToJson(item, json, 0))
        return {};
    return dump(json);
}

std::string writeArray(const DataItemArray& list)
{
    Json json;
    if (!arrayToJson(list, json, 0))
        return {};
    return dump(json);
}

} // namespace DataJson
