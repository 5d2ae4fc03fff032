#include "DataJson.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cmath>
#include <memory>

namespace DataJson {

namespace {

// Parsers keep their buffers between replies; one much larger than usual
// gets a parser of its own so the memory is given back.
constexpr std::size_t kReusedParserLimit = 4u << 20;

DataValue convert(simdjson::dom::element element);

DataItemPtr convertObject(simdjson::dom::object object)
{
    auto item = std::make_shared<DataItem>();
    item->reserve(object.size());
    for (auto field : object)
        item->setObject(convert(field.value), field.key);
    return item;
}

DataItemArrayPtr convertArray(simdjson::dom::array array)
{
    auto list = std::make_shared<DataItemArray>();
    list->reserve(array.size());
    for (auto element : array)
        list->addObject(convert(element));
    return list;
}

DataValue convert(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT:
        return convertObject(element.get_object().value_unsafe());
    case element_type::ARRAY:
        return convertArray(element.get_array().value_unsafe());
    case element_type::STRING:
        return std::string_view(element.get_string().value_unsafe());
    case element_type::INT64:
        return element.get_int64().value_unsafe();
    case element_type::UINT64:
        return element.get_uint64().value_unsafe();
    case element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case element_type::BOOL:
        return element.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
        return DataNull {};
    }
    return {};
}

template <class Use> bool withRoot(std::string_view json, Use&& use)
{
    if (json.size() > kReusedParserLimit) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(json.data(), json.size()).get(root))
            return false;
        use(root);
        return true;
    }
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(json.data(), json.size()).get(root))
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
            out[key] = std::move(child);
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
        out = *value.string();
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
        out = Json(Json::value_t::discarded);
        return true;
    }
    return true;
}

} // namespace

std::optional<DataValue> parse(std::string_view json)
{
    std::optional<DataValue> result;
    withRoot(json, [&](simdjson::dom::element root) { result = convert(root); });
    return result;
}

bool parseObjectInto(std::string_view json, DataItem& into)
{
    bool ok = false;
    withRoot(json, [&](simdjson::dom::element root) {
        simdjson::dom::object object;
        if (root.get_object().get(object))
            return;
        into.reserve(into.size() + object.size());
        for (auto field : object)
            into.setObject(convert(field.value), field.key);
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
        into.reserve(into.size() + array.size());
        for (auto element : array)
            into.addObject(convert(element));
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
