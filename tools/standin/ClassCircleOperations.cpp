// The class circle: each class's posts newest first, one post, one member's
// posts grouped by day, the new praise and comments on the caller's posts,
// deleting a post, and praise and comments of type 8. Everything lives in
// the collection "classMsgs" (posting and the unread counts are served with
// the class group home).
#include "OperationTable.h"

#include "ApiReply.h"
#include "ClassCircle.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PostInteractions.h"
#include "PushPayloads.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr const char* kPosts = "classMsgs";
// Compared as text with the user's "roleId"; this role may delete posts and comments of others.
constexpr const char* kCircleRoleHeadmaster = "4";
// Counted in bytes, so a comment of Chinese characters at three UTF-8 bytes each ends at 666 of
// them.
constexpr std::size_t kMaxCommentBytes = 2000;
constexpr int kMaxPageSize = 100;
// The two interaction kinds appear in the "type" of a new-interaction row and inside its id.
constexpr int kInteractionPraise = 1;
constexpr int kInteractionComment = 2;

// For a parameter that is absent or empty; a value that is present but unacceptable gets
// malformedKey instead.
DataResultPtr missingKey(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr malformedKey(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

// A post of another school gets this answer too, because findPost does not tell it apart from an
// unknown id.
DataResultPtr postGone()
{
    return ApiReply::failure("该动态不存在或已删除");
}

// A call without a user is simply not a headmaster, so the test can be made before a user is
// known.
bool isCircleHeadmaster(const ApiCall& call)
{
    return call.user && call.user->getString("roleId") == kCircleRoleHeadmaster;
}

// A class of the caller's school, or nullptr.
DataItemPtr schoolClass(ApiCall& call, const std::string& classId)
{
    if (!ownSchool(call))
        return nullptr;
    auto klass = call.school.classById(classId);
    // The class's own school is compared as well, because passing ownSchool says nothing about the
    // class id that was sent.
    if (!klass || klass->getString("schoolId") != call.school.schoolId())
        return nullptr;
    return klass;
}

// Returns the record held by the collection, not a viewer's copy, so callers can change it or pass
// it to removeObject. Posts are matched on both id and school.
DataItemPtr findPost(ApiCall& call, const std::string& id)
{
    // An empty id is turned away first, or it would match a record that has no id.
    if (id.empty())
        return nullptr;
    auto posts = call.school.collection(kPosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (post && post->getString("id") == id && post->getString("schoolId") == call.school.schoolId())
            return post;
    }
    return nullptr;
}

DataItemPtr postForViewer(const DataItem& post, const ApiCall& call)
{
    // The view is built on a copy so that removing and adding fields for display leaves the stored
    // post alone. showEntries reads the praise and comments from the original and writes to the
    // copy.
    auto shown = post.copy();
    shown->remove("schoolId");
    PostInteractions::showEntries(post, *shown);
    shown->setBool(false, "readOnly");
    (void)call;
    return shown;
}

// On false, refusal holds the reply to send and the caller must return it. Missing values become
// page 1 and size 10, while values out of range are refused rather than clamped.
bool pageArguments(const ApiCall& call, int& pageNo, int& pageSize, DataResultPtr& refusal)
{
    pageNo = call.intParam("pageno", 1);
    pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1) {
        refusal = malformedKey("pageno");
        return false;
    }
    if (pageSize < 1 || pageSize > kMaxPageSize) {
        refusal = malformedKey("pagesize");
        return false;
    }
    return true;
}

DataResultPtr classMsgList(ApiCall& call)
{
    const std::string classId = call.param("classId");
    if (classId.empty())
        return missingKey("classId");
    // An unknown class and a class outside the caller's school get the same answer.
    if (!schoolClass(call, classId))
        return ApiReply::failure("班级信息有误");
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!pageArguments(call, pageNo, pageSize, refusal))
        return refusal;
    auto rows = DataItemArray::create();
    auto posts = call.school.collection(kPosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        // Filtering happens before paging, so the total is the number of posts in this class. The
        // rows keep the order of the collection.
        if (post && post->getString("classId") == classId)
            rows->addObject(postForViewer(*post, call));
    }
    return ApiReply::rows(rows, pageNo, pageSize);
}

DataResultPtr classMsgInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return missingKey("id");
    auto post = findPost(call, id);
    if (!post)
        return postGone();
    return ApiReply::detail(postForViewer(*post, call));
}

// The day a post was written: "今天" for today, else "yyyy-MM-dd".
std::string dayOf(const DataItem& post, const std::string& today)
{
    // The first ten characters of the post time are its date, the same cut that is made from the
    // current time for today.
    std::string day = post.getString("postTime").substr(0, 10);
    return day == today ? std::string("今天") : day;
}

// Groups one member's posts into a row per day by walking the collection once. It compares each
// post only with the day opened last, so posts of one day must stand next to each other; a
// collection kept newest first gives that.
DataResultPtr myClassMsgList(ApiCall& call)
{
    const std::string member = call.param("uId");
    if (member.empty())
        return missingKey("uId");
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!pageArguments(call, pageNo, pageSize, refusal))
        return refusal;
    // The class is optional here: without it the member's posts from all classes of the school are
    // taken.
    const std::string classId = call.param("classId");
    const std::string today = nowText().substr(0, 10);
    // One row a day, newest first; a page is that many days.
    auto days = DataItemArray::create();
    DataItemPtr current;
    auto posts = call.school.collection(kPosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (!post || post->getString("userId") != member || post->getString("schoolId") != call.school.schoolId())
            continue;
        if (!classId.empty() && post->getString("classId") != classId)
            continue;
        const std::string day = dayOf(*post, today);
        // Posts dated 05-06, 05-06 and 05-04 open two rows, the first with two posts in its
        // "clist".
        if (!current || current->getString("createDateStr") != day) {
            current = DataItem::fromDictionary({ { "createDateStr", day }, { "clist", DataItemArray::create() } });
            days->addObject(current);
        }
        // The post goes into the row already added to the list, so the row keeps growing until the
        // day changes.
        current->getDataItemArray("clist")->addObject(postForViewer(*post, call));
    }
    // Page size and total count days, not posts, so a page of 10 may hold many more posts.
    return ApiReply::rows(days, pageNo, pageSize);
}

// Praise and comments by others on the caller's posts, newest first; reading
// them marks them seen, so the home's count of new interactions drops.
DataResultPtr newClassMsgList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    // Two things are decided by this id: which posts are looked at, and which entries are the
    // author's own and therefore not news.
    const std::string me = call.user->getString("userId");
    std::vector<std::pair<std::string, DataItemPtr>> found;
    auto posts = call.school.collection(kPosts);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (!post || post->getString("userId") != me || post->getString("schoolId") != call.school.schoolId())
            continue;
        auto pictures = post->getDataItemArray("pic");
        // Both lists have the same shape for this purpose, so one loop handles them and the type
        // tells the rows apart.
        for (auto [key, type] : { std::pair { "praises", kInteractionPraise }, { "comments", kInteractionComment } }) {
            auto entries = post->getDataItemArray(key);
            for (std::size_t k = 0; entries && k < entries->size(); ++k) {
                auto entry = entries->getItem(k);
                // Entries already seen are skipped, as are the author's own praise and comments,
                // which are never marked.
                if (!entry || entry->getString("userId") == me || entry->getBool("readByAuthor"))
                    continue;
                // The mark is set on the stored entry while the row is being made, so the next
                // call no longer lists it.
                entry->setBool(true, "readByAuthor");
                const std::string when = entry->getString("createDate");
                // The id joins post, kind, position and user: the first comment on post 15 by user
                // 7 gives "15-2-0-7". The position keeps two comments by one user on the same post
                // apart.
                auto row = DataItem::fromDictionary({ { "id",
                                                          post->getString("id") + "-" + std::to_string(type) + "-"
                                                              + std::to_string(k) + "-" + entry->getString("userId") },
                    { "type", type }, { "msgId", post->getString("id") }, { "nickName", entry->getString("nickName") },
                    { "headImgUrl", entry->getString("headImgUrl") },
                    { "content", type == kInteractionComment ? entry->getString("content") : std::string() },
                    { "createDateStr", when } });
                // Each row gets its own copy of the post's pictures, or an empty array, so "pic"
                // is set even for a post without any.
                row->setDataItemArray(pictures ? pictures->copy() : DataItemArray::create(), "pic");
                found.emplace_back(when, row);
            }
        }
    }
    // Times are compared as text, which follows time only while they share one fixed format with
    // the year first. The stable sort keeps entries of equal time in the order they were
    // collected.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    auto rows = DataItemArray::create();
    for (auto& [when, row] : found)
        rows->addObject(row);
    // No page is cut here: every listed entry has just been marked seen, so leaving some out would
    // lose them for the reader.
    return ApiReply::rows(rows);
}

DataResultPtr deleteClassMsg(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return missingKey("id");
    auto post = findPost(call, id);
    if (!post)
        return postGone();
    // The author may delete, and so may a circle headmaster; findPost has already limited both to
    // posts of the school.
    if (post->getString("userId") != call.user->getString("userId") && !isCircleHeadmaster(call))
        return ApiReply::failure("只能删除自己发表的动态");
    // Praise and comments are kept on the post, so they leave the collection with it.
    call.school.collection(kPosts)->removeObject(post);
    return ApiReply::success("删除成功");
}

// Shared start of the praise and comment calls. It returns either a post or nullptr with refusal
// filled in, so callers can return refusal without testing it.
DataItemPtr postOf(ApiCall& call, DataResultPtr& refusal)
{
    const std::string id = call.param("relatedId");
    if (id.empty()) {
        refusal = missingKey("relatedId");
        return nullptr;
    }
    auto post = findPost(call, id);
    if (!post)
        refusal = postGone();
    return post;
}

} // namespace

namespace ClassCircle {

DataResultPtr addPraise(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = postOf(call, refusal);
    if (!post)
        return refusal;
    auto reply = PostInteractions::addPraise(call, *post);
    // The push goes out only after the praise was accepted, so a refused request notifies nobody.
    if (reply && !reply->hasError())
        PushPayloads::circleInteraction(call.push, call.school, *post, *call.user);
    return reply;
}

DataResultPtr cancelPraise(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = postOf(call, refusal);
    // Taking praise back sends no push, unlike adding it.
    return post ? PostInteractions::cancelPraise(call, *post) : refusal;
}

// The post, the content and the member replied to are settled in that order before the comment is
// stored; each step can end the call with its own refusal.
DataResultPtr addComment(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = postOf(call, refusal);
    if (!post)
        return refusal;
    const std::string content = call.param("content");
    if (content.empty())
        return missingKey("content");
    if (content.size() > kMaxCommentBytes)
        return malformedKey("content");
    std::string replyName;
    const std::string replyUserId = call.param("replyUserId");
    if (!replyUserId.empty()) {
        // The name shown is the service's own record of the member replied to.
        auto comments = PostInteractions::entriesOf(*post, "comments");
        // Earlier comments on the post are searched first, so the name matches what readers
        // already see there; the school's users come second. An id found in neither is refused, so
        // a name is never taken from the request.
        if (auto earlier = comments->firstItemMatchesValue(replyUserId, "userId"))
            replyName = earlier->getString("nickName");
        else if (auto user = call.school.userById(replyUserId))
            replyName = user->getString("nickName");
        else
            return malformedKey("replyUserId");
    }
    auto reply = PostInteractions::addComment(call, *post, content, replyUserId, replyName);
    if (reply && !reply->hasError())
        PushPayloads::circleInteraction(call.push, call.school, *post, *call.user);
    return reply;
}

DataResultPtr deleteComment(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = postOf(call, refusal);
    if (!post)
        return refusal;
    const std::string id = call.param("id");
    if (id.empty())
        return missingKey("id");
    // The removal below works on this array, so it must be the post's own list and not a copy.
    auto comments = PostInteractions::entriesOf(*post, "comments");
    auto comment = comments->firstItemMatchesValue(id, "id");
    if (!comment)
        return ApiReply::failure("评论不存在或已删除");
    // The right belongs to the comment's author or a circle headmaster; having written the post is
    // not enough.
    if (comment->getString("userId") != call.user->getString("userId") && !isCircleHeadmaster(call))
        return ApiReply::failure("只能删除自己的评论");
    comments->removeObject(comment);
    return ApiReply::success("删除成功");
}

} // namespace ClassCircle

// Binds the reading calls and the deletion of posts. Praise and comments are not bound here; they
// are offered through the ClassCircle functions for callers that handle related content by type.
void addClassCircleOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::classgroup::getClassMsgList, Access::Session, classMsgList);
    table.add(ApiPath::classgroup::getClassMsgInfo, Access::Session, classMsgInfo);
    table.add(ApiPath::classgroup::getMyClassMsgList, Access::Session, myClassMsgList);
    table.add(ApiPath::classgroup::getNewClassMsgList, Access::Session, newClassMsgList);
    table.add(ApiPath::classgroup::deleteClassMsg, Access::Session, deleteClassMsg);
}
