/*
 * Answers questions about the device from the current environment's device object, the network
 * entries under /sys/class/net and the screen's constants. Nothing is cached here, so a repeated
 * call reads its source again.
 */
#include "UIDevice+Hardware.h"

#include "platform/os/Device.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Hardware {

std::string getDeviceType()
{
    return os::Environment::current().device().model();
}

std::string getOS()
{
    auto& device = os::Environment::current().device();
    return device.systemName() + " " + device.systemVersion();
}

std::optional<std::string> getNetworkOperators()
{
    return os::Environment::current().device().carrierName();
}

std::optional<std::string> getMacAddress()
{
    std::error_code ec;
    std::vector<std::string> names;
    // With an error code passed, a directory that cannot be opened gives an empty loop instead of
    // an exception, and the result is nullopt.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec))
        if (entry.path().filename() != "lo")
            names.push_back(entry.path().string());
    // Directory order is unspecified; sorting lets the same interface win on each call, "eth0"
    // before "wlan0".
    std::sort(names.begin(), names.end());
    for (const auto& dir : names) {
        auto text = os::file::read(dir + "/address");
        if (!text)
            continue;
        std::string mac;
        for (char c : *text)
            if (!std::isspace(static_cast<unsigned char>(c)))
                mac += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Six pairs of digits and five colons make 17 characters once whitespace such as the
        // closing newline is dropped.
        if (mac.size() == 17 && mac != "00:00:00:00:00:00")
            return mac;
    }
    return std::nullopt;
}

bool isSimulator()
{
    return false;
}
bool canCallTel()
{
    return true;
}
bool isIPhone()
{
    return true;
}
bool isIPad()
{
    return false;
}

namespace {
bool screenIs(double width, double height)
{
    // Points times scale gives pixels: 320 x 568 at scale 2 matches 640 x 1136. Width and height
    // are not interchangeable.
    return ui::Screen::kWidth * ui::Screen::kScale == width && ui::Screen::kHeight * ui::Screen::kScale == height;
}
} // namespace

bool isIPhone5()
{
    return screenIs(640, 1136);
}
bool isIPhone6()
{
    return screenIs(750, 1334);
}
bool isIPhone6Plus()
{
    return screenIs(1242, 2208);
}

} // namespace Hardware
