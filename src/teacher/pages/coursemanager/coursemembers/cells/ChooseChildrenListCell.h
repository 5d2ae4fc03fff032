#pragma once

#include "MemberCheckListCell.h"

// A student of the student chooser, checked when the parent is theirs.
class ChooseChildrenListCell : public MemberCheckListCell {
public:
    std::string className() const override { return "ChooseChildrenListCell"; }

protected:
    const char* titleKey() const override { return "realName"; }
};
