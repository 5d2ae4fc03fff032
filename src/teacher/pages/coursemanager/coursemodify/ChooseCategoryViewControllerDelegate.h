#pragma once

#include "kit/data/model/DataValue.h"

class ChooseCategoryViewController;

// Told the course category picked with "完成", before the page closes.
class ChooseCategoryViewControllerDelegate {
public:
    virtual ~ChooseCategoryViewControllerDelegate() = default;
    // The entry record: its "id" and "value".
    virtual void pickedItem(ChooseCategoryViewController& page, const DataItemPtr& pickedItem) = 0;
};
