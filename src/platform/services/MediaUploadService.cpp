/*
 * Installs the upload factory under the same type arguments that `create` uses to look it up.
 */
#include "MediaUploadService.h"

namespace services {

void MediaUploadService::setFactory(
    std::function<std::shared_ptr<MediaUploadService>(const std::string& deliveryBase)> factory)
{
    os::BackendFactory<MediaUploadService, const std::string&>::install(std::move(factory));
}

} // namespace services
