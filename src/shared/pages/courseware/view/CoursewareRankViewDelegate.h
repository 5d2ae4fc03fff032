#pragma once

#include "kit/data/model/DataValue.h"

class CoursewareRankView;

// The owner of the courseware drop-down; the drop-down closes itself right
// after either call.
class CoursewareRankViewDelegate {
public:
    virtual ~CoursewareRankViewDelegate() = default;
    virtual void onCoursewareRankView(CoursewareRankView& view, const DataItemPtr& pickedItem) = 0;
    virtual void onCancelCoursewareRankView() = 0;
};
