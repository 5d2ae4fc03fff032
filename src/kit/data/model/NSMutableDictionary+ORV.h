#pragma once

#include "kit/data/model/DataValue.h"

#include <optional>
#include <string>

namespace NSMutableDictionaryORV {

// Sets the value only when both the value and the key are present.
void setObjectEx(DataItem& dictionary, const DataValue& value, const std::optional<std::string>& key);

} // namespace NSMutableDictionaryORV
