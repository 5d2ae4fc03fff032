// Remote-notification payloads come from the push services: any "msg" text,
// plain or inside launch options, is handled or dropped, never crashes, and
// stores a marker only as a record that reads back.
#include "FuzzEnvironment.h"
#include "kit/data/model/DataItem.h"
#include "platform/os/UserDefaults.h"
#include "shared/util/SysUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    os::Environment& env = fuzz_support::environment();
    std::string msg(reinterpret_cast<const char*>(data), size);
    auto payload = DataItem::fromDictionary({ { "msg", msg } });
    SysUtil::processPushMessage(payload);
    SysUtil::processPushMessage(
        DataItem::fromDictionary({ { SysUtil::kLaunchOptionsRemoteNotificationKey, payload } }));
    for (const char* key : { SysUtil::kClassGroupNewMessage, SysUtil::kFeedbackNewMessage }) {
        if (env.userDefaults().stringForKey(key)
            && !SysUtil::getClassGroupNewMessage(
                std::string(key) == SysUtil::kFeedbackNewMessage ? SysUtil::kFeedbackType : SysUtil::kClassGroupType))
            __builtin_trap();
        env.userDefaults().removeObject(key);
    }
    return 0;
}
