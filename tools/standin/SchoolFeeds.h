#pragma once

#include "OperationTable.h"

#include <string>

// The school's feed posts (news and activities in "posts", meal plans in
// "recipes") as each user sees them: who praised a post is kept on the post
// ("praisers"), so "praiseStatus" is the caller's own; its comments live in
// "comments" under the related-content type (3 posts, 2 recipes) and its id.
namespace SchoolFeeds {

inline constexpr const char* kRecipeType = "2";
inline constexpr const char* kPostType = "3";

// A copy of the post for the caller: "praiseStatus" says whether they
// praised it; the list of praisers stays on the server.
DataItemPtr forViewer(const DataItem& post, const ApiCall& call);
// The comments on a post, newest first.
DataItemArrayPtr commentsOf(ApiCall& call, const std::string& type, const std::string& relatedId);
// Praise (on) or its withdrawal of the post sent as "relatedId" in the
// collection, once a user each way; answers the post's "praiseCount".
DataResultPtr praise(ApiCall& call, const std::string& collection, bool on);
// After a comment was saved: the post's "commentCount" goes up by one.
void commented(ApiCall& call, const std::string& collection);

// recipe/getRecipeList and recipe/getRecipeMsgById (the recipe with its comments as rows).
DataResultPtr recipeList(ApiCall& call);
DataResultPtr recipeDetail(ApiCall& call);

} // namespace SchoolFeeds
