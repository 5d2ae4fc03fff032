#pragma once

#include "kit/data/model/DataValue.h"

class ListView;

// Implemented by a list's controller that wants to hear taps on the check
// box of a class-selector row (`ClassSelectorSchoolCell`,
// `ClassSelectorClassCell`); a controller without it ignores them.
class ClassSelectorIconDelegate {
public:
    virtual ~ClassSelectorIconDelegate() = default;
    virtual void onClickIcon(ListView& listView, const DataItemPtr& item) = 0;
};
