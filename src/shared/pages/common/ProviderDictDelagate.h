#pragma once

#include "kit/data/model/DataValue.h"

// Told the institution picked on the institution search ("id" and "value"), before it closes.
class ProviderDictDelagate {
public:
    virtual ~ProviderDictDelagate() = default;
    virtual void onPickedProviderDict(const DataItemPtr& item) = 0;
};
