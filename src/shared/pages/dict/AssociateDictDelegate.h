#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>

// Told the place picked on the associative picker (or added on the map), with
// its kind, once per pick and before the picker closes.
class AssociateDictDelegate {
public:
    virtual ~AssociateDictDelegate() = default;
    virtual void onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType) = 0;
};
