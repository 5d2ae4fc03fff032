#pragma once

#include "kit/data/model/DataValue.h"

class GroupManagerUserView;

// What the members grid tells the row that holds it.
class GroupManagerUserViewDelegate {
public:
    virtual ~GroupManagerUserViewDelegate() = default;
    virtual void changedDeleteMode(GroupManagerUserView& view, bool isDeleteMode) = 0;
    // A copy of the members after a removal.
    virtual void changedItems(GroupManagerUserView& view, const DataItemArrayPtr& items) = 0;
    virtual void onGroupManagerUserViewHeightChanged(GroupManagerUserView& view) = 0;
};
