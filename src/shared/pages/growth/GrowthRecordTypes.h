#pragma once

#include "kit/data/model/DataValue.h"

#include <cstddef>
#include <string>
#include <vector>

// The record types of growth records are the codes "1" to "5", named by the
// entries of dictionary 21 in that order. The timeline's tab at position 0
// lists every record (type ""); the tab at position i (from 1) lists type
// "i". The publishing form sends the "id" of the entry chosen. A record
// without a chosen type is published with kOtherType, shown as kOtherTitle.
namespace GrowthRecordTypes {

inline constexpr int kDictType = 21;
inline constexpr const char* kOtherType = "5";
inline constexpr const char* kOtherTitle = "其他";
inline constexpr const char* kAllTitle = "全部";

struct Entry {
    std::string id;
    std::string value;
};

// The entries of a dictionary reply's items, in reply order.
std::vector<Entry> entriesOf(const DataItemArrayPtr& items);
// The type a tab lists: "" for position 0, the position as text after that.
std::string typeForTab(std::size_t tab);

} // namespace GrowthRecordTypes
