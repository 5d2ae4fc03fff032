// Praise of news and activities (type 3) and meal plans (type 2), once a user each, recorded videos (type 5), live
// broadcasts (type 6), courseware (type 7, liked once a user), class circle posts (type 8) and feedback posts
// (type 9).
#include "OperationTable.h"

#include "ClassCircle.h"
#include "ClassNews.h"
#include "CoursewareOperations.h"
#include "FeedbackPosts.h"
#include "OperationBuilders.h"
#include "SchoolFeeds.h"

#include "shared/api/ApiPaths.h"

namespace {

// The collection whose record a praise of this type counts on.
Serve::Handler praiseByType(bool on)
{
    auto videos = Serve::toggle("videos", on);
    auto lives = Serve::toggle("lssVideos", on);
    return [videos, lives, on](ApiCall& call) {
        const std::string type = call.param("type");
        if (type == "5")
            return videos(call);
        if (type == "6")
            return lives(call);
        if (type == "7" && on)
            return CoursewareLibrary::praise(call);
        if (type == ClassCircle::kRelatedType)
            return on ? ClassCircle::addPraise(call) : ClassCircle::cancelPraise(call);
        if (on && ClassNews::ownsPraise(call))
            return ClassNews::addPraise(call);
        if (type == FeedbackPosts::kRelatedType)
            return on ? FeedbackPosts::addPraise(call) : FeedbackPosts::cancelPraise(call);
        // News, activities and meal plans are praised once a user.
        if (type == SchoolFeeds::kRecipeType)
            return SchoolFeeds::praise(call, "recipes", on);
        return SchoolFeeds::praise(call, "posts", on);
    };
}

} // namespace

void addPraiseOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::praise::addPraise, Access::Session, praiseByType(true));
    table.add(ApiPath::praise::cancelPraise, Access::Session, praiseByType(false));
}
