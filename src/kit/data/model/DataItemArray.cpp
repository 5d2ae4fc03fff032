#include "DataItemArray.h"

#include "DataItem.h"
#include "DataModel.h"
#include "kit/constant/AppGlobals.h"
#include "kit/data/parser/DataArchive.h"
#include "kit/data/parser/DataJson.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_set>

namespace {

// The texts under a unique key of the records of a list, so a merge asks once
// per row instead of scanning every row held. A text value is seen in place;
// other values keep their text here. Valid while the records are not changed.
class UniqueKeyTexts {
public:
    explicit UniqueKeyTexts(std::string_view key)
        : key_(key)
    {
    }

    void reserve(std::size_t count) { seen_.reserve(count); }
    // Notes the record's value when it holds the key (isUniqueItem's rule).
    void note(const DataValue& element)
    {
        auto item = element.item();
        if (!item)
            return;
        if (auto value = item->find(key_))
            seen_.insert(textOf(*value));
    }
    // YES when a record already noted holds the same text as this record's
    // getString of the key.
    bool holds(const DataValue& element)
    {
        auto item = element.item();
        if (!item)
            return false;
        auto value = item->find(key_);
        if (!value)
            return seen_.count(std::string_view());
        if (auto text = value->string())
            return seen_.count(*text);
        scratch_ = value->asString();
        return seen_.count(scratch_);
    }

private:
    std::string_view textOf(const DataValue& value)
    {
        if (auto text = value.string())
            return *text;
        return kept_.emplace_back(value.asString());
    }

    std::string_view key_;
    std::unordered_set<std::string_view> seen_;
    std::deque<std::string> kept_; // stable addresses for the views above
    std::string scratch_;
};

// Records, lists and replies are removed by identity, other values by value.
bool sameElement(const DataValue& a, const DataValue& b)
{
    if (a.kind() != b.kind())
        return a.isNumber() && b.isNumber() && a.equals(b);
    switch (a.kind()) {
    case DataValue::Kind::Item:
        return a.item() == b.item();
    case DataValue::Kind::Array:
        return a.array() == b.array();
    case DataValue::Kind::Result:
        return a.result() == b.result();
    default:
        return a.equals(b);
    }
}

} // namespace

DataItemArrayPtr DataItemArray::create()
{
    return std::make_shared<DataItemArray>();
}

DataItemArrayPtr DataItemArray::fromArray(std::initializer_list<DataValue> values)
{
    auto list = create();
    list->reserve(values.size());
    for (const auto& value : values)
        list->addObject(value);
    return list;
}

DataItemArrayPtr DataItemArray::fromArray(const std::vector<DataValue>& values)
{
    auto list = create();
    list->appendArray(values);
    return list;
}

DataItemArrayPtr DataItemArray::fromJSONString(std::string_view json)
{
    auto list = create();
    if (!DataJson::parseArrayInto(json, *list))
        list->clear();
    return list;
}

DataItemArrayPtr DataItemArray::fromData(std::string_view archive)
{
    auto root = DataArchive::read(archive);
    return root ? root->array() : nullptr;
}

void DataItemArray::makeRoomFor(std::size_t extra)
{
    std::size_t wanted = items_.size() + extra;
    if (wanted > items_.capacity())
        items_.reserve(std::max(wanted, items_.capacity() * 2));
}

void DataItemArray::addObject(DataValue value)
{
    if (!value.isNil())
        items_.push_back(std::move(value));
}

void DataItemArray::addObject(DataValue value, std::size_t position)
{
    if (value.isNil() || position > items_.size())
        return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(value));
}

void DataItemArray::addObject(DataValue value, std::size_t position, std::string_view uniqueKey)
{
    if (isUniqueItem(value, uniqueKey))
        return;
    addObject(std::move(value), position);
}

bool DataItemArray::isUniqueItem(const DataValue& value, std::string_view uniqueKey) const
{
    auto item = value.item();
    if (!item || uniqueKey.empty())
        return false;
    std::string wanted = item->getString(uniqueKey);
    return firstItemMatchesValue(wanted, uniqueKey) != nullptr;
}

void DataItemArray::append(const DataItemArray& other)
{
    if (&other == this)
        return;
    makeRoomFor(other.items_.size());
    for (const auto& value : other.items_)
        addObject(value);
}

void DataItemArray::append(DataItemArray&& other)
{
    if (&other == this)
        return;
    if (items_.empty())
        items_.swap(other.items_);
    else
        appendArray(std::move(other.items_));
    other.items_.clear();
}

void DataItemArray::append(const DataItemArrayPtr& other)
{
    if (other)
        append(*other);
}

void DataItemArray::appendFront(const DataItemArray& other, std::string_view uniqueKey)
{
    if (&other == this || other.items_.empty())
        return;
    // The same as inserting each at index 0 from the last to the first,
    // skipping those present by the key, with the list moved only once.
    std::vector<DataValue> front;
    front.reserve(other.items_.size());
    if (uniqueKey.empty()) {
        for (auto it = other.items_.rbegin(); it != other.items_.rend(); ++it)
            if (!it->isNil())
                front.push_back(*it);
    } else {
        UniqueKeyTexts held(uniqueKey);
        held.reserve(items_.size() + other.items_.size());
        for (const auto& value : items_)
            held.note(value);
        for (auto it = other.items_.rbegin(); it != other.items_.rend(); ++it) {
            if (it->isNil() || held.holds(*it))
                continue;
            held.note(*it);
            front.push_back(*it);
        }
    }
    std::reverse(front.begin(), front.end());
    makeRoomFor(front.size());
    items_.insert(items_.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
}

void DataItemArray::appendUniqueItems(const DataItemArray& other, std::string_view uniqueKey)
{
    if (&other == this)
        return;
    if (uniqueKey.empty()) {
        append(other);
        return;
    }
    UniqueKeyTexts held(uniqueKey);
    held.reserve(items_.size() + other.items_.size());
    for (const auto& value : items_)
        held.note(value);
    makeRoomFor(other.items_.size());
    for (const auto& value : other.items_) {
        if (value.isNil() || held.holds(value))
            continue;
        held.note(value);
        items_.push_back(value);
    }
}

void DataItemArray::appendArray(const std::vector<DataValue>& values)
{
    makeRoomFor(values.size());
    for (const auto& value : values)
        addObject(value);
}

void DataItemArray::appendArray(std::vector<DataValue>&& values)
{
    makeRoomFor(values.size());
    for (auto& value : values)
        addObject(std::move(value));
}

DataValue DataItemArray::getObject(std::size_t index) const
{
    return index < items_.size() ? items_[index] : DataValue();
}

DataItemPtr DataItemArray::getItem(std::size_t index) const
{
    return index < items_.size() ? items_[index].item() : nullptr;
}

std::string DataItemArray::getString(std::size_t index) const
{
    return index < items_.size() ? items_[index].asString() : std::string();
}

std::int32_t DataItemArray::getInt(std::size_t index) const
{
    return index < items_.size() ? items_[index].asInt() : 0;
}

DataItemPtr DataItemArray::firstItemMatchesValue(std::string_view text, std::string_view key) const
{
    for (const auto& value : items_) {
        auto item = value.item();
        if (item && item->matchesValue(text, key))
            return item;
    }
    return nullptr;
}

DataItemPtr DataItemArray::firstItemMatchesBool(bool flag, std::string_view key) const
{
    for (const auto& value : items_) {
        auto item = value.item();
        if (item && item->matchesBool(flag, key))
            return item;
    }
    return nullptr;
}

DataItemArray& DataItemArray::syncItemsDataFromKey(std::string_view from, std::string_view to)
{
    if (from.empty() || to.empty())
        return *this;
    for (const auto& value : items_)
        if (auto item = value.item())
            item->syncDataFromKey(from, to);
    return *this;
}

std::string DataItemArray::getItemJoinedKeys(std::string_view key) const
{
    std::string out;
    if (key.empty())
        return out;
    bool first = true;
    for (const auto& value : items_) {
        auto item = value.item();
        if (!item)
            continue;
        std::string text = item->getString(key);
        if (text.empty())
            continue;
        if (!first)
            out.push_back(',');
        out += text;
        first = false;
    }
    return out;
}

int DataItemArray::removeByIndex(std::size_t index)
{
    if (index >= items_.size())
        return 0;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return 1;
}

int DataItemArray::removeObject(const DataValue& value)
{
    auto before = items_.size();
    std::erase_if(items_, [&](const DataValue& element) { return sameElement(element, value); });
    return static_cast<int>(before - items_.size());
}

DataItemArray& DataItemArray::clear()
{
    items_.clear();
    return *this;
}

DataItemArrayPtr DataItemArray::toJSONArray() const
{
    auto out = create();
    out->reserve(items_.size());
    for (const auto& value : items_)
        out->addObject(DataModel::convertToJSONObject(value));
    return out;
}

std::string DataItemArray::toJSONString() const
{
    return DataJson::writeArray(*this);
}

std::string DataItemArray::debugDescription() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<DataItemArray: " + std::string(address) + "> " + toJSONString();
}

std::string DataItemArray::toData() const
{
    return DataArchive::writeArray(*this);
}

DataItemArrayPtr DataItemArray::copy() const
{
    auto out = create();
    out->reserve(items_.size());
    for (const auto& value : items_)
        out->addObject(value.copy());
    return out;
}

bool DataItemArray::equals(const DataItemArray& other) const
{
    if (&other == this)
        return true;
    if (other.items_.size() != items_.size())
        return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].equals(other.items_[i]))
            return false;
    return true;
}

void DataItemArray::dump() const
{
    if (!APP_DEBUG_PRINT_DUMP() || !os::Environment::exists())
        return;
    // Kinds only: a row may hold a password or a token.
    os::Environment::current().log().debug("", "DataItemArray of " + std::to_string(items_.size()) + " elements");
}
