// Archive bytes from the local stores may be damaged or foreign: reading
// them gives a record or nothing, never a crash.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto item = DataItem::fromData(bytes)) {
        auto again = DataItem::fromData(item->toData());
        if (!again || !again->equals(item))
            __builtin_trap();
        (void)item->toJSONString();
        (void)item->toUriString();
    }
    if (auto list = DataItemArray::fromData(bytes))
        (void)list->toJSONString();
    if (auto result = DataResult::fromData(bytes))
        (void)result->toJSONString();
    return 0;
}
