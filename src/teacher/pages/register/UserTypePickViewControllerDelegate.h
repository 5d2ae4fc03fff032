#pragma once

#include "kit/data/model/DataValue.h"

class UserTypePickViewController;

// Told the user type picked when "完成" is tapped.
class UserTypePickViewControllerDelegate {
public:
    virtual ~UserTypePickViewControllerDelegate() = default;
    virtual void onUserTypePickViewController(UserTypePickViewController& picker, const DataItemPtr& pickedItem) = 0;
};
