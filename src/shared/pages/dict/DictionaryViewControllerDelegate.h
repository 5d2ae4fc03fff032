#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>

class DictionaryViewController;

// Told the entry picked on a student record dictionary picker, before it closes.
class DictionaryViewControllerDelegate {
public:
    virtual ~DictionaryViewControllerDelegate() = default;
    virtual void dictType(DictionaryViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) = 0;
};
