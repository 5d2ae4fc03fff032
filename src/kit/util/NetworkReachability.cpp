#include "NetworkReachability.h"

#include "platform/os/Environment.h"
#include "platform/os/Reachability.h"

bool NetworkReachability::connectedToNetWork()
{
    return os::Environment::current().reachability().isReachable();
}

bool NetworkReachability::isCurrentNetworkStatusWifi()
{
    return os::Environment::current().reachability().isReachableViaWiFi();
}

bool NetworkReachability::isCurrentNetworkStatusWWAN()
{
    return os::Environment::current().reachability().isReachableViaWWAN();
}
