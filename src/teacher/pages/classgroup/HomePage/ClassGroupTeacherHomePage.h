#pragma once

#include "ClassGroupHomePage.h"

// The teacher's class circle: seven entry icons (parents' chat, leave notes,
// activities, news, notices, home-school tasks, publishing rights), the first
// five with their unread counts.
class ClassGroupTeacherHomePage : public ClassGroupHomePage {
public:
    std::string className() const override { return "ClassGroupTeacherHomePage"; }

    void initItems() override;
    void onTouch(int tag) override;
};
