#include "DataJson.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataPool.h"
#include "kit/data/model/DataResult.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

// Fills records and lists in place, so a value read from the reply is
// built once where it stays.
struct DataItemBuilder {
    // The value under the key: a new nil slot at the end, or the existing one
    // (a later duplicate key wins). Every slot is filled by the reader.
    static DataValue& slot(DataItem& item, const DataKey& key)
    {
        auto i = item.indexOf(key);
        if (i >= 0)
            return item.entries_[static_cast<std::size_t>(i)].second;
        return append(item, key);
    }
    // A key known to be new.
    static DataValue& append(DataItem& item, const DataKey& key)
    {
        auto& entry = item.entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>());
        if (item.index_)
            item.index_->emplace(entry.first.str(), item.entries_.size() - 1);
        return entry.second;
    }
    static DataValue& slot(DataItemArray& list) { return list.items_.emplace_back(); }
};

namespace DataJson {

namespace {

// Replies larger than this are read by a reader of their own (see withRoot).
constexpr std::size_t kReusedParserLimit = 4u << 20;

// The keys of the previous record of a list, in order: the rows of a list
// mostly repeat them, so a row takes the same key without looking it up.
using Shape = std::vector<DataKey>;

void convertInto(simdjson::dom::element element, DataValue& out, Shape* shape = nullptr);

// Keys seen lately on this thread, by a cheap hash of their text: the keys of
// nested records and of the next reply mostly come from here.
DataKey knownKey(std::string_view text)
{
    thread_local std::array<DataKey, 256> recent;
    std::size_t h = text.size() * 131;
    if (!text.empty())
        h += static_cast<unsigned char>(text.front()) * 31u + static_cast<unsigned char>(text.back()) * 7u
            + static_cast<unsigned char>(text[text.size() / 2]);
    DataKey& slot = recent[h & 255];
    if (slot == text)
        return slot;
    slot = DataKey(text);
    return slot;
}

// One bit per key, from its length and end characters: a key whose bit is
// not yet set cannot be a duplicate, so most keys skip the search.
std::uint64_t keyBit(std::string_view key)
{
    unsigned h = static_cast<unsigned>(key.size()) * 31u;
    if (!key.empty())
        h += static_cast<unsigned char>(key.front()) * 7u + static_cast<unsigned char>(key.back());
    return std::uint64_t { 1 } << (h & 63u);
}

void fillObject(simdjson::dom::object object, DataItem& item, Shape* shape = nullptr)
{
    bool fresh = item.isEmpty();
    item.reserve(item.size() + object.size());
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (auto field : object) {
        std::string_view text = field.key;
        std::uint64_t bit = keyBit(text);
        bool surelyNew = fresh && !(seen & bit);
        seen |= bit;
        DataKey key;
        if (shape && at < shape->size() && (*shape)[at] == text) {
            key = (*shape)[at];
        } else {
            key = knownKey(text);
            if (shape) {
                if (at < shape->size())
                    (*shape)[at] = key;
                else
                    shape->push_back(key);
            }
        }
        ++at;
        convertInto(field.value, surelyNew ? DataItemBuilder::append(item, key) : DataItemBuilder::slot(item, key));
    }
}

void fillArray(simdjson::dom::array array, DataItemArray& list)
{
    list.reserve(list.size() + array.size());
    Shape shape;
    for (auto element : array)
        convertInto(element, DataItemBuilder::slot(list), &shape);
}

void convertInto(simdjson::dom::element element, DataValue& out, Shape* shape)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT: {
        // The records and lists of a reply lie in the pooled blocks beside
        // its texts; each is still held, shared and let go on its own.
        auto item = std::allocate_shared<DataItem>(DataPool::Allocator<DataItem> {});
        fillObject(element.get_object().value_unsafe(), *item, shape);
        out.emplace<DataItemPtr>(std::move(item));
        return;
    }
    case element_type::ARRAY: {
        auto list = std::allocate_shared<DataItemArray>(DataPool::Allocator<DataItemArray> {});
        fillArray(element.get_array().value_unsafe(), *list);
        out.emplace<DataItemArrayPtr>(std::move(list));
        return;
    }
    case element_type::STRING:
        out.emplace<DataText>(DataText::placed(element.get_string().value_unsafe()));
        return;
    case element_type::INT64:
        out.emplace<std::int64_t>(element.get_int64().value_unsafe());
        return;
    case element_type::UINT64:
        // Beyond the 64-bit signed range a number is kept as a double.
        out = DataValue(element.get_uint64().value_unsafe());
        return;
    case element_type::DOUBLE:
        out.emplace<double>(element.get_double().value_unsafe());
        return;
    case element_type::BOOL:
        out.emplace<bool>(element.get_bool().value_unsafe());
        return;
    case element_type::NULL_VALUE:
        out.emplace<DataNull>();
        return;
    }
}

// A parser with the padded copy of the text it reads, both kept between
// replies so a parse allocates nothing of its own.
struct Reader {
    simdjson::dom::parser parser;
    std::vector<char> padded;
    bool capped = false;
};

template <class Use> bool withRoot(std::string_view json, Use&& use)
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
        return false;
    auto& padded = reader->padded;
    if (padded.size() < json.size() + simdjson::SIMDJSON_PADDING)
        padded.resize(json.size() + simdjson::SIMDJSON_PADDING);
    if (!json.empty())
        std::memcpy(padded.data(), json.data(), json.size());
    std::memset(padded.data() + json.size(), 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (reader->parser.parse(padded.data(), json.size(), false).get(root))
        return false;
    use(root);
    return true;
}

// --- Writing ---------------------------------------------------------------

using Json = nlohmann::ordered_json;

bool toJson(const DataValue& value, Json& out, int depth);

bool itemToJson(const DataItem& item, Json& out, int depth)
{
    out = Json::object();
    for (const auto& [key, value] : item.toDictionary()) {
        Json child;
        if (!toJson(value, child, depth + 1))
            return false;
        if (!child.is_discarded())
            out[key.str()] = std::move(child);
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
    std::optional<DataValue> result;
    withRoot(json, [&](simdjson::dom::element root) {
        result.emplace();
        convertInto(root, *result);
    });
    return result;
}

bool parseObjectInto(std::string_view json, DataItem& into)
{
    bool ok = false;
    withRoot(json, [&](simdjson::dom::element root) {
        simdjson::dom::object object;
        if (root.get_object().get(object))
            return;
        fillObject(object, into);
        ok = true;
    });
    return ok;
}

bool parseArrayInto(std::string_view json, DataItemArray& into)
{
    bool ok = false;
    withRoot(json, [&](simdjson::dom::element root) {
        simdjson::dom::array array;
        if (root.get_array().get(array))
            return;
        fillArray(array, into);
        ok = true;
    });
    return ok;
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
