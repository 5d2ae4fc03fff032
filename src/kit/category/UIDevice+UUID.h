#pragma once

#include <string>

// The device identifiers: a random device id kept in the keychain and its
// MD5, the "uuid" every request carries.
namespace UUID {

// 40 lower-case hex digits, made once per installation and kept in the
// keychain under service "app", account "UDID".
std::string getUDID();
// The MD5 of the UDID, 32 lower-case hex digits.
std::string getUUID();
// The advertising identifier, "" when the device gives none.
std::string getADID();
bool isAdTrackingEnabled();

} // namespace UUID
