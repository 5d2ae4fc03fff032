#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>

class DictViewController;

// Told the entry picked on an identity-type or relation picker, before it closes.
class DictViewControllerDelegate {
public:
    virtual ~DictViewControllerDelegate() = default;
    virtual void dictType(DictViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) = 0;
};
