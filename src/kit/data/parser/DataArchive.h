#pragma once

#include "kit/data/model/DataValue.h"

#include <optional>
#include <string>
#include <string_view>

// The archive of records kept in the local stores. Our own byte format: it
// holds records, lists, replies, texts, integers, doubles, booleans, null
// markers and data, and reads back exactly what it wrote. Reading anything
// else (foreign, truncated or damaged bytes) gives nullopt, never a crash:
// every length is checked against the bytes left and nesting is capped.
//
// Format: "QMA" 0x01, then one value. A value is a tag byte and its body:
//   'S' text, 'X' data: length (LEB128), bytes
//   'I' integer: 8 bytes little-endian; 'F' double: its 8 bytes little-endian
//   't' YES, 'f' NO, '0' the null marker (no body)
//   'D' record: count (LEB128), then per entry the key (length, bytes) and a value
//   'A' list: count, then the values
//   'R' reply: a record body holding the envelope keys (no unique key)
namespace DataArchive {

std::string write(const DataValue& root);
std::string writeItem(const DataItem& root);
std::string writeArray(const DataItemArray& root);
std::string writeResult(const DataResult& root);
std::optional<DataValue> read(std::string_view archive);

// A little above the JSON reader's cap, so every reply can be stored.
inline constexpr int kMaxDepth = 260;

} // namespace DataArchive
