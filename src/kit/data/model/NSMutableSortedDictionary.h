#pragma once

#include "DataValue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A map that remembers the order in which its keys were last set; the form
// framework keeps its key mapping in one.
class NSMutableSortedDictionary {
public:
    static std::shared_ptr<NSMutableSortedDictionary> dictionary()
    {
        return std::make_shared<NSMutableSortedDictionary>();
    }

    // The key moves to (or is added at) the end; a nil value is ignored.
    void setObject(DataValue value, std::string_view key);
    void setValue(DataValue value, std::string_view key) { setObject(std::move(value), key); }
    DataValue objectForKey(std::string_view key) const;
    void removeObjectForKey(std::string_view key);
    void removeObjectsForKeys(const std::vector<std::string>& keys);
    // setObject for each entry of the record, in its order.
    void addEntriesFromDictionary(const DataItem& entries);
    void setDictionary(const DataItem& entries);
    void removeAllObjects();
    void clear() { removeAllObjects(); }

    std::size_t count() const { return keys_.size(); }
    const std::unordered_map<std::string, DataValue>& getDictionary() const { return dict_; }
    const std::vector<std::string>& allKeys() const { return keys_; }
    std::vector<DataValue> allValues() const;
    // The keys (values) in order joined by the separator ("," when empty); an
    // entry that is not a non-empty text adds only its separator.
    std::string joinAllKeysBySeparator(std::string_view separator) const;
    std::string joinAllValuesBySeparator(std::string_view separator) const;

private:
    std::unordered_map<std::string, DataValue> dict_;
    std::vector<std::string> keys_;
};
