// News and activities of the school, with enrolment.
#include "OperationTable.h"

#include "ApiReply.h"
#include "ClassNews.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "SchoolFeeds.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/TextPattern.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

DataResultPtr getActivityList(ApiCall& call)
{
    // The school check runs before anything else is read, so a foreign caller gets the same
    // refusal whatever type it asks for.
    if (!ownSchool(call))
        return notYourSchool();
    // A request without a type lists news; a type sent must be one of the two post types.
    int type = call.intParam("type", kPostTypeNews);
    if (type != kPostTypeNews && type != kPostTypeActivity)
        return ApiReply::failure("类型错误");
    // postsOfType picks the posts first and rows cuts the page afterwards, so the total counts all
    // posts of that type. Without paging parameters the caller gets the first ten.
    return ApiReply::rows(postsOfType(call, type), call.intParam("pageno", 1), call.intParam("pagesize", 10));
}

// One answer for an unknown id in detail, delete and enrolment; joinActivity also gives it when
// the id belongs to a news post.
DataResultPtr postMissing()
{
    return ApiReply::failure("内容不存在或已删除");
}

DataResultPtr getActivcityInfo(ApiCall& call)
{
    // The lookup goes by id alone, so news and activities share this detail call.
    auto post = call.school.postById(call.param("id"));
    if (!post)
        return postMissing();
    // The post and its comments in one reply.
    auto reply = ApiReply::detail(postForUser(*post, call));
    // The comments are fetched with the stored post's own id under the post type and added to the
    // envelope beside the record.
    reply->appendDataItemArray(SchoolFeeds::commentsOf(call, SchoolFeeds::kPostType, post->getString("id")));
    return reply;
}

// A date field sent as "yyyy-MM-dd", or left out.
bool plainDate(const std::string& text)
{
    // Only the shape is tested, so "2024-5-1" is refused for its single digits while "2024-02-31"
    // passes. Empty text counts as a date left out.
    static const os::TextPattern kDate(R"(^\d{4}-\d{2}-\d{2}$)");
    return text.empty() || kDate.matches(text);
}

// Every refusal comes before the record is built, so a rejected request draws no id and leaves the
// list as it was. call.user is read without a null test, so a signed-in user is a precondition.
DataResultPtr saveActivity(ApiCall& call)
{
    int type = call.intParam("type");
    if (type != kPostTypeNews && type != kPostTypeActivity)
        return ApiReply::failure("类型错误");
    // Trimming comes first so that a title of blanks only is refused as empty.
    std::string title = NSStringMisc::trim(call.param("title"));
    if (title.empty())
        return ApiReply::failure("标题不能为空");
    if (!ownSchool(call))
        return notYourSchool();
    // The refusal names the first offending key, in the order listed here.
    for (const char* key : { "startDateStr", "enrollEndDateStr" })
        if (!plainDate(call.param(key)))
            return ApiReply::failure(std::string("参数格式错误：") + key);
    // A non-null result is a ready-made refusal and is passed on as it is.
    if (auto full = refusalWhenFull(*call.school.posts(), "authorId", call.user->getString("userId")))
        return full;
    // The counters and flags start at zero and false, so a new post already has these fields when
    // it is read.
    auto post = DataItem::fromDictionary({
        { "id", call.school.nextId() },
        { "type", type },
        { "title", title },
        { "messageContent", call.param("messageContent") },
        { "postTime", nowText() },
        { "praiseCount", 0 },
        { "praiseStatus", false },
        { "commentCount", 0 },
        { "commentStatus", false },
        { "authorId", call.user->getString("userId") },
    });
    post->setDataItemArray(picturesFrom(call.param("imgUrls")), "pic");
    // What the publishing form chose: who sees it and when it runs.
    post->setString(call.param("teacherFlag"), "teacherFlag");
    post->setString(call.param("classList"), "classList");
    // News carries none of the enrolment fields; joinActivity turns such posts away by their type
    // before it reads them.
    if (type == kPostTypeActivity) {
        post->setString(call.param("startDateStr"), "startDate");
        post->setString(call.param("enrollEndDateStr"), "enrollEndDate");
        // "1" is the only status in which joinActivity accepts an enrolment.
        post->setString("1", "status");
        // A negative head count becomes 0, which joinActivity takes as no limit.
        post->setInt(std::max(call.intParam("headCount"), 0), "headCount");
        post->setInt(0, "joinCount");
        // The group id stays empty until the first successful enrolment fills it.
        post->setString("", "groupId");
    }
    auto& posts = call.school.posts();
    // Index 0 puts the new post at the head of the collection, ahead of older ones.
    posts->addObject(post, 0);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", post->getString("id") } }), "发布成功");
}

DataResultPtr deleteActivity(ApiCall& call)
{
    auto post = call.school.postById(call.param("id"));
    if (!post)
        return postMissing();
    // deleteFlag is read from the view made for this caller, not from the stored post; only a
    // value of 1 permits removal.
    if (postForUser(*post, call)->getInt("deleteFlag") != 1)
        return ApiReply::failure("只能删除自己发布的内容");
    call.school.posts()->removeObject(DataValue(post));
    return ApiReply::success("删除成功");
}

// The status tests run in a fixed order: already enrolled, full, then anything else that is not
// open. Nothing on the post changes until all of them have passed.
DataResultPtr joinActivity(ApiCall& call)
{
    // A class's own activity is enrolled with the class news.
    if (ClassNews::ownsEnrolment(call))
        return ClassNews::joinActivity(call);
    auto post = call.school.postById(call.param("id"));
    if (!post || post->getInt("type") != kPostTypeActivity)
        return postMissing();
    // A repeated request gets the stored group id again and does not raise joinCount a second
    // time.
    if (post->getString("status") == "2")
        return ApiReply::detail(DataItem::fromDictionary({ { "groupId", post->getString("groupId") } }), "已报名");
    int headCount = post->getInt("headCount");
    int joined = post->getInt("joinCount");
    // With headCount 30 the request is refused once joinCount reaches 30; with headCount 0 only
    // status "3" means full. The separate status code lets a client tell this from other failures.
    if (post->getString("status") == "3" || (headCount > 0 && joined >= headCount))
        return ApiReply::failure("报名已满", ApiReply::kStatusEnrolmentFull);
    if (post->getString("status") != "1")
        return ApiReply::failure("报名已结束");
    // An id already present is kept, so the reply names the existing group.
    if (post->getString("groupId").empty())
        post->setString(call.school.nextId(), "groupId");
    post->setInt(joined + 1, "joinCount");
    post->setString("2", "status");
    return ApiReply::detail(DataItem::fromDictionary({ { "groupId", post->getString("groupId") } }), "报名成功");
}

} // namespace

// Handlers are bound to paths with session access; several of them use call.user directly and so
// depend on a user being set before they run.
void addActivityOperations(OperationTable& table)
{
    table.add(ApiPath::activity::getClassList, Access::Session, schoolsWithClasses);
    table.add(ApiPath::activity::getActivityList, Access::Session, getActivityList);
    table.add(ApiPath::activity::getActivcityInfo, Access::Session, getActivcityInfo);
    table.add(ApiPath::activity::saveActivity, Access::Session, saveActivity);
    table.add(ApiPath::activity::deleteActivity, Access::Session, deleteActivity);
    table.add(ApiPath::activity::joinActivity, Access::Session, joinActivity);
}
