#pragma once

#include "kit/data/model/DataValue.h"

class CourseDisplayView;

// Told once the course preview has built its sections.
class CourseDisplayViewDelegate {
public:
    virtual ~CourseDisplayViewDelegate() = default;
    virtual void onFinishedData(CourseDisplayView& view, const DataResultPtr& courseData) = 0;
};
