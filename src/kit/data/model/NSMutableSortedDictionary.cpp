#include "NSMutableSortedDictionary.h"

#include "DataItem.h"

#include <algorithm>

namespace {

std::string join(const std::vector<const DataValue*>& values, std::string_view separator)
{
    if (separator.empty())
        separator = ",";
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(separator);
        if (auto text = values[i]->string())
            out.append(*text);
    }
    return out;
}

} // namespace

void NSMutableSortedDictionary::setObject(DataValue value, std::string_view key)
{
    if (value.isNil())
        return;
    std::string k(key);
    if (dict_.count(k))
        keys_.erase(std::find(keys_.begin(), keys_.end(), k));
    keys_.push_back(k);
    dict_[k] = std::move(value);
}

DataValue NSMutableSortedDictionary::objectForKey(std::string_view key) const
{
    auto it = dict_.find(std::string(key));
    return it == dict_.end() ? DataValue() : it->second;
}

void NSMutableSortedDictionary::removeObjectForKey(std::string_view key)
{
    std::string k(key);
    if (dict_.erase(k))
        keys_.erase(std::find(keys_.begin(), keys_.end(), k));
}

void NSMutableSortedDictionary::removeObjectsForKeys(const std::vector<std::string>& keys)
{
    for (const auto& key : keys)
        removeObjectForKey(key);
}

void NSMutableSortedDictionary::addEntriesFromDictionary(const DataItem& entries)
{
    for (const auto& [key, value] : entries.toDictionary())
        setObject(value, key);
}

void NSMutableSortedDictionary::setDictionary(const DataItem& entries)
{
    removeAllObjects();
    addEntriesFromDictionary(entries);
}

void NSMutableSortedDictionary::removeAllObjects()
{
    dict_.clear();
    keys_.clear();
}

std::vector<DataValue> NSMutableSortedDictionary::allValues() const
{
    std::vector<DataValue> values;
    values.reserve(keys_.size());
    for (const auto& key : keys_)
        values.push_back(dict_.at(key));
    return values;
}

std::string NSMutableSortedDictionary::joinAllKeysBySeparator(std::string_view separator) const
{
    std::vector<DataValue> keys(keys_.begin(), keys_.end());
    std::vector<const DataValue*> pointers;
    for (const auto& k : keys)
        pointers.push_back(&k);
    return join(pointers, separator);
}

std::string NSMutableSortedDictionary::joinAllValuesBySeparator(std::string_view separator) const
{
    std::vector<const DataValue*> pointers;
    for (const auto& key : keys_)
        pointers.push_back(&dict_.at(key));
    return join(pointers, separator);
}
