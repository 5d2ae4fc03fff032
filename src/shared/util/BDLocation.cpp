#include "BDLocation.h"

#include "platform/os/Environment.h"

std::shared_ptr<BDLocation> BDLocation::sharedBDLocation()
{
    return os::Environment::current().singleton<BDLocation>();
}

BDLocation::Coordinate BDLocation::lastLocation()
{
    return sharedBDLocation()->location_.value_or(kDefaultCoordinate);
}
