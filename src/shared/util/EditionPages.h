#pragma once

#include "kit/data/model/DataValue.h"

#include <functional>

// Pages of the edition that shared pages open but cannot name (they are
// built on the edition's own pages). The edition installs each opener at
// start-up; an opener not installed logs and opens nothing. One per environment.
class EditionPages {
public:
    using Opener = std::function<void()>;
    using RecordOpener = std::function<void(const DataItemPtr& record)>;

    EditionPages() = delete;

    // The feedback feed ("意见反馈").
    static void openFeedback();
    static void installFeedback(Opener opener);
    // The home–school task form, with a record shared as a task: it returns to
    // the live editor or opens one. False when none is installed.
    static bool openTaskForm(const DataItemPtr& record);
    static void installTaskForm(RecordOpener opener);
};
