#pragma once

#include "platform/media/FrameSourceCamera.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace media_testing {

// A photo of one colour with a red top-left quarter, to tell how it is turned.
inline ui::ImagePtr photo(int w, int h, std::uint32_t argb = 0xFF3366CC)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h, argb);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x)
            px[std::size_t(y) * w + x] = 0xFFFF0000;
    return ui::Image::create(w, h, 1, std::move(px));
}

// A picture with some shape to it: bands of colour over a gradient.
inline ui::ImagePtr scene(int w, int h, int seed)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = (x * 255 / w + seed * 40) % 256, g = (y * 255 / h + seed * 70) % 256,
                b = ((x + y) / 8 % 2) ? 200 : 120;
            px[std::size_t(y) * w + x]
                = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
        }
    return ui::Image::create(w, h, 1, std::move(px));
}

// Installs a frame-source camera showing `frame` and hands it back.
inline std::shared_ptr<media::FrameSourceCamera> installCamera(ui::ImagePtr frame)
{
    auto camera = std::make_shared<media::FrameSourceCamera>(std::vector<ui::ImagePtr> { std::move(frame) });
    media::Camera::setFactory([camera] { return camera; });
    return camera;
}

// A device without camera.
inline void installNoCamera()
{
    media::Camera::setFactory([] { return std::make_shared<media::FrameSourceCamera>(); });
}

} // namespace media_testing

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "support/UiTesting.h"

namespace media_testing {

// The alerts on screen, newest last, as "title|message".
inline std::vector<std::string> shownAlerts()
{
    std::vector<std::string> out;
    for (const auto& window : ui::Application::shared().windows())
        for (auto& alert : ui::testing::findAll<ui::AlertView>(*window))
            if (alert->isVisible())
                out.push_back(alert->title() + "|" + alert->message());
    return out;
}

} // namespace media_testing
