// Reply bodies from the network become an envelope or a local error with the
// kit's texts, never a crash.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

os::Environment& environment()
{
    static os::Environment* env = [] {
        std::string root = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
        if (!::mkdtemp(root.data()))
            std::abort();
        return new os::Environment({ os::Paths::underRoot(root, ""), std::make_shared<os::VirtualClock>() });
    }();
    return *env;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    environment();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto center = DataCenter::parserData(bytes);
    const auto& result = center->getResult();
    if (!result)
        __builtin_trap();
    if (result->localError() && (!result->hasError() || result->message().empty()))
        __builtin_trap();
    (void)result->toJSONString();
    return 0;
}
