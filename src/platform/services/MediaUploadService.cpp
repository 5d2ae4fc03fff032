#include "MediaUploadService.h"

#include "StandInMediaUploadService.h"
#include "platform/os/BackendFactory.h"

namespace services {

std::shared_ptr<MediaUploadService> MediaUploadService::create(const std::string& deliveryBase)
{
    return os::BackendFactory<MediaUploadService, const std::string&>::make<StandInMediaUploadService>(deliveryBase);
}

void MediaUploadService::setFactory(
    std::function<std::shared_ptr<MediaUploadService>(const std::string& deliveryBase)> factory)
{
    os::BackendFactory<MediaUploadService, const std::string&>::install(std::move(factory));
}

} // namespace services
