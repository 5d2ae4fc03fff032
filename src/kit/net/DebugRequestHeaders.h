#pragma once

#include <string>
#include <vector>

// The header lines a request carries only while the kit's debug switch is on
// and the device is on Wi-Fi: the open pages, the ids, the partner, the system
// and device, the edition and version, the network and the installed package.
// Empty otherwise.
namespace DebugRequestHeaders {

std::vector<std::string> headers();

} // namespace DebugRequestHeaders
