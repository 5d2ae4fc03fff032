// Reply bodies from the network: JSON into records and envelopes, then back
// out through every writer, which must never crash or loop.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view json(reinterpret_cast<const char*>(data), size);
    // The reader's own pass over the structural marks and the rewrite of
    // the full parse agree on every text, to the byte.
    {
        auto marks = DataJson::read(json);
        auto full = DataJson::readByFullParseForTesting(json);
        if (bool(marks) != bool(full) || (marks && marks->bytesForTesting() != full->bytesForTesting()))
            __builtin_trap();
    }
    auto item = DataItem::fromJSONString(json);
    (void)item->toJSONString();
    (void)item->toUriString();
    auto archived = DataItem::fromData(item->toData());
    if (!archived || !archived->equals(item))
        __builtin_trap();
    (void)item->copy()->equals(item);
    // A record copied before it is built holds what the built one holds.
    if (!DataItem::fromJSONString(json)->copy()->equals(item))
        __builtin_trap();
    auto list = DataItemArray::fromJSONString(json);
    (void)list->toJSONString();
    auto result = DataResult::fromJSONString(json);
    (void)result->toJSONString();
    // The envelope read straight from the reply equals one merged from its record.
    auto merged = DataResult::create();
    DataItem record;
    if (DataJson::parseObjectInto(json, record))
        merged->appendDictionary(static_cast<const DataItem&>(record));
    if (!merged->equals(result))
        __builtin_trap();
    (void)result->getItemsUniqueValues();
    return 0;
}
