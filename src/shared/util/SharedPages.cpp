#include "SharedPages.h"

#include "platform/os/Environment.h"

SharedPages::SharedPages()
    : PageLinks("shared pages")
{
}

SharedPages& SharedPages::links()
{
    return *os::Environment::current().singleton<SharedPages>();
}
