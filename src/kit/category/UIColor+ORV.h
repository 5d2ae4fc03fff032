#pragma once

#include "platform/ui/Color.h"

#include <optional>
#include <string>

namespace UIColorORV {

// The colour of a colour text (black when it cannot be read); nullopt for a missing text.
std::optional<ui::Color> fromString(const std::optional<std::string>& text);

} // namespace UIColorORV
