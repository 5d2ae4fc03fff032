#pragma once

#include "kit/data/model/DataValue.h"

class StudentPickCoursesViewController;

// Told the courses chosen on the course picker when "完成" is tapped.
class StudentPickCoursesViewControllerDelegate {
public:
    virtual ~StudentPickCoursesViewControllerDelegate() = default;
    virtual void onStudentPickCoursesViewController(
        StudentPickCoursesViewController& picker, const DataItemArrayPtr& selectedCourses)
        = 0;
};
