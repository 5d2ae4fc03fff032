// Reply bodies from the network: JSON into records and envelopes, then back
// out through every writer, which must never crash or loop.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view json(reinterpret_cast<const char*>(data), size);
    auto item = DataItem::fromJSONString(json);
    (void)item->toJSONString();
    (void)item->toUriString();
    auto archived = DataItem::fromData(item->toData());
    if (!archived || !archived->equals(item))
        __builtin_trap();
    (void)item->copy()->equals(item);
    auto list = DataItemArray::fromJSONString(json);
    (void)list->toJSONString();
    auto result = DataResult::fromJSONString(json);
    (void)result->toJSONString();
    (void)result->getItemsUniqueValues();
    return 0;
}
