#include "Reachability.h"

#include "NotificationCenter.h"

namespace os {

Reachability::Reachability(NotificationCenter& centre)
    : centre_(centre)
{
}

void Reachability::setStatus(Status status)
{
    if (status_.exchange(status) != status)
        centre_.post(kReachabilityChangedNotification, this);
}

} // namespace os
