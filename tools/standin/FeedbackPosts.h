#pragma once

#include "kit/data/model/DataValue.h"

struct ApiCall;

// Praise and comments on feedback posts (related-content type 9), kept on
// the posts themselves so the feed, a post's detail and the author's new
// replies read one record.
namespace FeedbackPosts {

inline constexpr const char* kRelatedType = "9";

DataResultPtr addPraise(ApiCall& call);
DataResultPtr cancelPraise(ApiCall& call);
DataResultPtr addComment(ApiCall& call);

} // namespace FeedbackPosts
