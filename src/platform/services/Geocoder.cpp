/*
 * Routes creation and factory changes through the shared backend registry, with a geocoder that
 * refuses every search as fallback.
 */
#include "Geocoder.h"

#include "platform/os/BackendFactory.h"

namespace services {

std::shared_ptr<Geocoder> Geocoder::create()
{
    return os::BackendFactory<Geocoder>::make<NoServiceGeocoder>();
}

void Geocoder::setFactory(std::function<std::shared_ptr<Geocoder>()> factory)
{
    os::BackendFactory<Geocoder>::install(std::move(factory));
}

} // namespace services
