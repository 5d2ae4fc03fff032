#pragma once

#include "kit/data/model/DataValue.h"

class GetClassViewController;

// Told the class picked on the class-by-grade picker ("id" and "value"), before it closes.
class GetClassViewControllerDelegate {
public:
    virtual ~GetClassViewControllerDelegate() = default;
    virtual void dictItem(GetClassViewController& picker, const DataItemPtr& dictItem) = 0;
};
