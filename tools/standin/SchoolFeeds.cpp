/*
 * Shows feed posts to the caller and keeps their praise and comment counts. praise records the
 * caller's id in the list on the post and moves the count with it; forViewer turns that list into
 * a flag for one caller and takes it off the copy. recipeList and recipeDetail send recipes only
 * through forViewer, so the list does not go out with them. The replies are built with ApiReply,
 * and failed checks return early with a failure envelope.
 */
#include "SchoolFeeds.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <algorithm>

namespace SchoolFeeds {

namespace {

constexpr const char* kPraisers = "praisers";

bool praisedBy(const DataItem& post, const std::string& userId)
{
    // A post without the list has been praised by nobody; praise creates the list when it is first
    // needed.
    auto praisers = post.getDataItemArray(kPraisers);
    for (std::size_t i = 0; praisers && i < praisers->size(); ++i) {
        if (praisers->getString(i) == userId)
            return true;
    }
    return false;
}

// The envelope of a key left out or sent empty; nullptr when it has a value.
DataResultPtr keyError(const ApiCall& call, const char* key)
{
    if (!call.params || !call.params->hasKey(key))
        return ApiReply::failure(std::string("缺少参数：") + key);
    if (call.param(key).empty())
        return ApiReply::failure(std::string("参数格式错误：") + key);
    return nullptr;
}

std::string callerOf(const ApiCall& call)
{
    // Without a user the id is empty, and forViewer then reports the post as not praised.
    return call.user ? call.user->getString("userId") : std::string();
}

} // namespace

DataItemPtr forViewer(const DataItem& post, const ApiCall& call)
{
    auto shown = post.copy();
    const std::string userId = callerOf(call);
    shown->setBool(!userId.empty() && praisedBy(post, userId), "praiseStatus");
    shown->remove(kPraisers);
    return shown;
}

DataItemArrayPtr commentsOf(ApiCall& call, const std::string& type, const std::string& relatedId)
{
    auto out = DataItemArray::create();
    auto comments = call.school.collection("comments");
    for (std::size_t i = 0; i < comments->size(); ++i) {
        auto comment = comments->getItem(i);
        if (comment && comment->getString("type") == type && comment->getString("relatedId") == relatedId)
            out->addObject(comment);
    }
    return out;
}

DataResultPtr praise(ApiCall& call, const std::string& collection, bool on)
{
    if (auto error = keyError(call, "relatedId"))
        return error;
    const std::string id = call.param("relatedId");
    auto post = call.school.collection(collection)->firstItemMatchesValue(id, "id");
    if (!post)
        return ApiReply::failure("内容不存在或已删除");
    const std::string userId = callerOf(call);
    auto praisers = post->getDataItemArray(kPraisers);
    if (!praisers) {
        praisers = DataItemArray::create();
        post->setDataItemArray(praisers, kPraisers);
    }
    // The list decides whether the count moves, so a repeated request changes nothing. From 4, a
    // user's praise gives 5, the same praise again leaves 5, and the withdrawal gives 4.
    if (on && !praisedBy(*post, userId)) {
        praisers->addObject(DataValue(userId));
        post->setInt(post->getInt("praiseCount") + 1, "praiseCount");
    } else if (!on && praisedBy(*post, userId)) {
        praisers->removeObject(DataValue(userId));
        post->setInt(std::max(post->getInt("praiseCount") - 1, 0), "praiseCount");
    }
    return ApiReply::detail(
        DataItem::fromDictionary({ { "praiseCount", post->getInt("praiseCount") } }), on ? "点赞成功" : "已取消点赞");
}

void commented(ApiCall& call, const std::string& collection)
{
    // If no post has that id nothing is counted and the caller is not told.
    auto post = call.school.collection(collection)->firstItemMatchesValue(call.param("relatedId"), "id");
    if (post)
        post->setInt(post->getInt("commentCount") + 1, "commentCount");
}

DataResultPtr recipeList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    auto shown = DataItemArray::create();
    auto recipes = call.school.collection("recipes");
    for (std::size_t i = 0; i < recipes->size(); ++i) {
        if (auto recipe = recipes->getItem(i))
            shown->addObject(forViewer(*recipe, call));
    }
    // Both values are raised to at least 1: a page size of 0 becomes 1, and so does page -3.
    const int pageSize = call.intParam("pagesize", 10);
    return ApiReply::rows(shown, std::max(call.intParam("pageno", 1), 1), std::max(pageSize, 1));
}

DataResultPtr recipeDetail(ApiCall& call)
{
    if (auto error = keyError(call, "id"))
        return error;
    const std::string id = call.param("id");
    if (!ownSchool(call))
        return notYourSchool();
    auto recipe = call.school.collection("recipes")->firstItemMatchesValue(id, "id");
    if (!recipe)
        return ApiReply::failure("内容不存在或已删除");
    auto reply = ApiReply::detail(forViewer(*recipe, call));
    // The type is part of the match because a post of another type could carry the same id.
    reply->appendDataItemArray(commentsOf(call, kRecipeType, id));
    return reply;
}

} // namespace SchoolFeeds
