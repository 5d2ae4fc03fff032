/*
 * Hands out the current environment's single OutsideClients object.
 */
#include "OutsideClients.h"

#include "platform/os/Environment.h"

namespace services {

OutsideClients& OutsideClients::shared()
{
    return *os::Environment::current().singleton<OutsideClients>();
}

} // namespace services
