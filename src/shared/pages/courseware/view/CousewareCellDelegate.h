#pragma once

#include "kit/data/model/DataValue.h"

// The list page a courseware card sits in, when it switches to a tag tapped
// on the card itself rather than opening another list.
class CousewareCellDelegate {
public:
    virtual ~CousewareCellDelegate() = default;
    virtual void searchCourseware(const DataItemPtr& record) = 0;
};
