#pragma once

#include "kit/data/model/DataValue.h"

class CoursewareCatagoryView;

// The owner of the subject picker; the picker closes itself right after
// either call.
class CoursewareCatagoryViewDelegate {
public:
    virtual ~CoursewareCatagoryViewDelegate() = default;
    virtual void onCoursewareCatagoryView(CoursewareCatagoryView& view, const DataItemPtr& pickedItem) = 0;
    virtual void onCancelCoursewareCatagoryView() = 0;
};
