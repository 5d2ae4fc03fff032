#pragma once

#include <string>

namespace api_test {

// The check value the server expects for a push id or device token,
// computed here from its definition.
std::string pushCheck(const std::string& value);

} // namespace api_test
