#pragma once

#include "kit/data/model/DataValue.h"

class ChooseChildrenViewController;

// Told a copy of the students chosen on the student chooser when "完成" is tapped.
class ChooseChildrenViewControllerDelegate {
public:
    virtual ~ChooseChildrenViewControllerDelegate() = default;
    virtual void onChooseChildrenViewController(
        ChooseChildrenViewController& chooser, const DataItemArrayPtr& pickedUsers)
        = 0;
};
