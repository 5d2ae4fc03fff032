/*
 * Makes cameras through a replaceable factory that defaults to FrameSourceCamera, and finds the
 * active device by position: the first match wins, and no match gives nullopt.
 */
#include "Camera.h"

#include "FrameSourceCamera.h"

#include "platform/os/BackendFactory.h"

namespace media {

std::optional<CameraDevice> Camera::activeDevice() const
{
    for (const auto& device : devices())
        if (device.position == position())
            return device;
    return std::nullopt;
}

std::shared_ptr<Camera> Camera::create()
{
    return os::BackendFactory<Camera>::make<FrameSourceCamera>();
}

void Camera::setFactory(std::function<std::shared_ptr<Camera>()> factory)
{
    os::BackendFactory<Camera>::install(std::move(factory));
}

} // namespace media
