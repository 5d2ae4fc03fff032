#pragma once

#include "kit/data/model/DataValue.h"

class TeacherSelectView;

// The owner of the teacher picker: told of each teacher tapped; the picker
// stays open.
class TeacherSelectViewDelegate {
public:
    virtual ~TeacherSelectViewDelegate() = default;
    virtual void onTransformClassView(TeacherSelectView& view, const DataItemPtr& pickedItem) = 0;
};
