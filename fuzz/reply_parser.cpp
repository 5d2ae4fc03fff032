// Reply bodies from the network become an envelope or a local error with the
// kit's texts, never a crash.
#include "FuzzEnvironment.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"
#include "kit/net/DataCenter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::environment();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto center = DataCenter::parserData(bytes);
    const auto& result = center->getResult();
    if (!result)
        __builtin_trap();
    // A reply object carries its own flags ("localError" among them, as an
    // archived result does); a failure the client raises always names itself.
    DataItem asObject;
    bool replyObject = DataJson::parseObjectInto(bytes, asObject);
    if (!replyObject && result->localError() && (!result->hasError() || result->message().empty()))
        __builtin_trap();
    (void)result->toJSONString();
    return 0;
}
