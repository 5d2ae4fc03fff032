#pragma once

#include "kit/data/model/DataValue.h"

#include <cstddef>
#include <string>
#include <vector>

// The record types of growth records are the entries of dictionary 21. The
// timeline and the publishing form use one mapping: tab position 0 lists
// every record (type ""); the tab at position i (from 1) lists, and a record
// published with the i-th choice carries, the "id" of the dictionary's
// i-th entry (in reply order). A record without a chosen type is published
// with kOtherType, shown as kOtherTitle.
namespace GrowthRecordTypes {

inline constexpr int kDictType = 21;
inline constexpr const char* kOtherType = "5";
inline constexpr const char* kOtherTitle = "其他";
inline constexpr const char* kAllTitle = "全部";

struct Entry {
    std::string id;
    std::string value;
};

// The entries of a dictionary reply's items, in reply order; items without an id are skipped.
std::vector<Entry> entriesOf(const DataItemArrayPtr& items);
// The type a tab lists: "" for position 0, the id of entry position − 1 after that.
std::string typeForTab(const std::vector<Entry>& entries, std::size_t tab);

} // namespace GrowthRecordTypes
