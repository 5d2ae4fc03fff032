#pragma once

#include "kit/data/model/DataValue.h"

struct ApiCall;

// What other modules of the stand-in ask of the courseware library.
namespace CoursewareLibrary {

// "praise/addPraise" of type 7: the caller likes a courseware once.
DataResultPtr praise(ApiCall& call);
// After a comment of type 7 was saved: its rating and the courseware's count.
void commented(ApiCall& call);

} // namespace CoursewareLibrary
