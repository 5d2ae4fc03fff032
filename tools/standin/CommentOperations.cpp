// Comments on news, meal plans, videos, courseware and class circle posts. The list is open: the
// client reads it without a session.
#include "OperationTable.h"

#include "ClassCircle.h"
#include "CoursewareOperations.h"
#include "FeedbackPosts.h"
#include "OperationBuilders.h"
#include "SchoolFeeds.h"

#include "kit/data/model/DataResult.h"

#include "shared/api/ApiPaths.h"

void addCommentOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::comment::getCommentList, Access::Open,
        Serve::pagedList("comments", Scope::school, { "type", "relatedId" }));
    table.add(ApiPath::comment::addComment, Access::Session,
        [save = Serve::save("comments", Scope::user, { "relatedId", "type", "content", "star1?", "star2?", "star3?" })](
            ApiCall& call) {
            if (call.param("type") == ClassCircle::kRelatedType)
                return ClassCircle::addComment(call);
            if (call.param("type") == FeedbackPosts::kRelatedType)
                return FeedbackPosts::addComment(call);
            auto reply = save(call);
            // A courseware comment carries its rating and counts on the courseware.
            if (reply && !reply->hasError() && call.param("type") == "7")
                CoursewareLibrary::commented(call);
            // A comment on a school post or a meal plan counts on it.
            if (reply && !reply->hasError() && call.param("type") == SchoolFeeds::kPostType)
                SchoolFeeds::commented(call, "posts");
            if (reply && !reply->hasError() && call.param("type") == SchoolFeeds::kRecipeType)
                SchoolFeeds::commented(call, "recipes");
            return reply;
        });
    table.add(ApiPath::comment::deleteComment, Access::Session,
        [remove = Serve::remove("comments", Scope::user, { "type", "relatedId" })](ApiCall& call) {
            // Comments on class circle posts live on the posts.
            if (call.param("type") == ClassCircle::kRelatedType)
                return ClassCircle::deleteComment(call);
            return remove(call);
        });
}
