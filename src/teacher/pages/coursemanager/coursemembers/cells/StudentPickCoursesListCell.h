#pragma once

#include "MemberCheckListCell.h"

// A course of the course picker, checked when the student attends it.
class StudentPickCoursesListCell : public MemberCheckListCell {
public:
    std::string className() const override { return "StudentPickCoursesListCell"; }

protected:
    const char* titleKey() const override { return "title"; }
};
