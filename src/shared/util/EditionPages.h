#pragma once

#include "PageLinks.h"

#include "kit/data/model/DataValue.h"

// Pages of the edition that shared pages open but cannot name (they are
// built on the edition's own pages). The edition fills every link at
// start-up (TeacherPageOpeners), in the application and in the test
// environment alike. One per environment.
class EditionPages final : public PageLinks {
public:
    EditionPages();
    static EditionPages& links();

    // The feedback feed ("意见反馈").
    PageLink<void(const FromPage& from)> openFeedback { *this, "openFeedback" };
    // The home–school task form, with a record shared as a task: it returns to
    // the live editor or opens one.
    PageLink<void(const FromPage& from, const DataItemPtr& record)> openTaskForm { *this, "openTaskForm" };
};
