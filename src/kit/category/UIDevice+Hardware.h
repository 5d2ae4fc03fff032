#pragma once

#include <optional>
#include <string>

// Facts about the device the client runs on.
namespace Hardware {

// The machine field of uname ("x86_64" on the desktop).
std::string getDeviceType();
// "<system name> <system version>".
std::string getOS();
// The carrier's name; nullopt when the provider reports none ("" on the desktop, which has no provider).
std::optional<std::string> getNetworkOperators();
// The link-level address of the first network interface, "AA:BB:..."; nullopt when none can be read.
std::optional<std::string> getMacAddress();
bool isSimulator();
// The desktop hands "tel:" addresses to its phone stand-in, so calls can be placed.
bool canCallTel();
bool isIPhone();
bool isIPad();
bool isIPhone5();
bool isIPhone6();
bool isIPhone6Plus();

} // namespace Hardware
