#include "MediaUploadService.h"

#include "StandInMediaUploadService.h"
#include "platform/os/Environment.h"

namespace services {

namespace {
struct MediaUploadFactory {
    std::function<std::shared_ptr<MediaUploadService>(const std::string&)> make;
};
} // namespace

std::shared_ptr<MediaUploadService> MediaUploadService::create(const std::string& deliveryBase)
{
    auto holder = os::Environment::current().singleton<MediaUploadFactory>();
    if (holder->make)
        if (auto service = holder->make(deliveryBase))
            return service;
    return std::make_shared<StandInMediaUploadService>(deliveryBase);
}

void MediaUploadService::setFactory(
    std::function<std::shared_ptr<MediaUploadService>(const std::string& deliveryBase)> factory)
{
    os::Environment::current().singleton<MediaUploadFactory>()->make = std::move(factory);
}

} // namespace services
