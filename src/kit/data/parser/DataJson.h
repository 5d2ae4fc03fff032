#pragma once

#include "kit/data/model/DataDocument.h"
#include "kit/data/model/DataValue.h"

#include <optional>
#include <string>
#include <string_view>

// JSON in and out of records. Reading is simdjson's (UTF-8 checked, nesting
// capped at kMaxDepth levels); writing is a proven writer, pretty-printed.
namespace DataJson {

// Bytes past the end of a text that let the reader read it where it lies:
// with fewer, it reads a copy.
inline constexpr std::size_t kReadPadding = 64;
// The bytes a string holds past its text (read, never changed), to pass as
// `spare` below.
inline std::size_t spareOf(const std::string& text) noexcept
{
    return text.capacity() - text.size();
}

// The parsed reply kept compact (see DataDocument); empty for anything that
// is not valid JSON. Its top level is at DataDocument::kTop. `spare` is how
// many bytes after the text belong to its buffer and may be read.
DataDocument::Ref read(std::string_view json, std::size_t spare = 0);
// The same through the reader's full parse and the rewrite of its tape, which
// read() leaves for texts its own pass declines: for tests, which hold that
// both give the same document.
DataDocument::Ref readByFullParseForTesting(std::string_view json, std::size_t spare = 0);
// The parsed top level; nullopt for anything that is not valid JSON. Records
// and lists are read from the kept reply when first used.
std::optional<DataValue> parse(std::string_view json, std::size_t spare = 0);
// Parses into the given record when the top level is an object; NO otherwise
// (the record is left as it was).
bool parseObjectInto(std::string_view json, DataItem& into);
bool parseArrayInto(std::string_view json, DataItemArray& into);

// Pretty-printed JSON of a record, list or plain value, leaving out what
// JSON cannot carry (nil, null markers, data); "" when the writer fails.
std::string write(const DataValue& value);
std::string writeItem(const DataItem& item);
std::string writeArray(const DataItemArray& list);

// Nesting deeper than this is refused by the reader and the writer. Replies
// nest a few levels; the cap keeps every recursive walk of a record (writing,
// copying, comparing, releasing) far from the end of the stack.
inline constexpr int kMaxDepth = 256;

} // namespace DataJson
