#include "MainThread.h"

#include "Environment.h"
#include "Log.h"
#include "RunLoop.h"

#include <cassert>
#include <string>

namespace os {

void checkMainThread(const char* where)
{
    if (!Environment::exists())
        return;
    auto& env = Environment::current();
    if (env.runLoop().isMainThread())
        return;
    env.log().error(std::string(where) + ": called off the main thread");
    assert(!"main-thread object used from another thread");
}

} // namespace os
