#pragma once

#include "kit/data/model/DataValue.h"

struct ApiCall;

// The class circle's praise and comments (related-content type 8), kept on
// the posts themselves so the circle, a post's detail and the author's new
// interactions all read one record.
namespace ClassCircle {

inline constexpr const char* kRelatedType = "8";

DataResultPtr addPraise(ApiCall& call);
DataResultPtr cancelPraise(ApiCall& call);
DataResultPtr addComment(ApiCall& call);
DataResultPtr deleteComment(ApiCall& call);

} // namespace ClassCircle
