#pragma once

#include "kit/data/model/DataValue.h"

class ChooseBussinessViewController;

// Told the business circle tapped, before the page closes.
class ChooseBussinessViewControllerDelegate {
public:
    virtual ~ChooseBussinessViewControllerDelegate() = default;
    // The entry record: its "id" and "value".
    virtual void pickedItem(ChooseBussinessViewController& page, const DataItemPtr& pickedItem) = 0;
};
