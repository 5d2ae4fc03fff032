// Feedback: a public feed of posts with pictures or one short video, the
// caller's own posts, one post, the replies others left on the caller's
// posts (read once), deleting one's own post, writing a post, and praise
// and comments of type 9. Everything lives in the collection "feedbacks".
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "FeedbackPosts.h"
#include "OperationHelpers.h"
#include "PostInteractions.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Serves the feedback feed from one collection in which each post carries its own praises and
// comments. Reads go through feedbackShown, which builds a reply copy, so the stored posts are not
// what gets sent. Unread replies have no list of their own: unreadReplies finds them by scanning
// the caller's posts for entries by others that lack the "readByAuthor" mark. The feed only counts
// them, while newFeedbackPushList sets the mark and so uses them up. The functions in namespace
// FeedbackPosts are not put in the table here; they find the post and leave the entry itself to
// PostInteractions.
constexpr const char* kFeedbacks = "feedbacks";
// A larger page is refused, not cut down to this size.
constexpr int kFeedbackMaxPageSize = 100;
// Counted in bytes, not characters: at three bytes for a common Chinese character in UTF-8, 666 of
// them (1998 bytes) fit and 667 do not.
constexpr std::size_t kFeedbackMaxTextBytes = 2000;

DataResultPtr feedbackMissing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr feedbackMalformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

DataResultPtr feedbackGone()
{
    return ApiReply::failure("该反馈不存在或已删除");
}

// Returns null both for an empty id and for an id no post has; callers that must tell the two
// apart test the id first.
DataItemPtr findFeedback(ApiCall& call, const std::string& id)
{
    if (id.empty())
        return nullptr;
    return call.school.collection(kFeedbacks)->firstItemMatchesValue(id, "id");
}

// A post as users see it: without what the service keeps to itself.
DataItemPtr feedbackShown(const DataItem& post)
{
    // The copy comes first because showEntries reads the stored post and writes what users may see
    // into the copy.
    auto shown = post.copy();
    PostInteractions::showEntries(post, *shown);
    return shown;
}

// Returns true when the page may be served; on false, refusal holds the reply to send and the two
// numbers must not be used. Pages count from 1. A pagesize of 100 passes, while 0 and 101 are
// refused.
bool feedbackPage(const ApiCall& call, int& pageNo, int& pageSize, DataResultPtr& refusal)
{
    pageNo = call.intParam("pageno", 1);
    pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1) {
        refusal = feedbackMalformed("pageno");
        return false;
    }
    if (pageSize < 1 || pageSize > kFeedbackMaxPageSize) {
        refusal = feedbackMalformed("pagesize");
        return false;
    }
    return true;
}

// The replies by others on the caller's posts that the caller has not read, newest first.
std::vector<std::pair<DataItemPtr, DataItemPtr>> unreadReplies(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    std::vector<std::pair<DataItemPtr, DataItemPtr>> found;
    auto posts = call.school.collection(kFeedbacks);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (!post || post->getString("userId") != me)
            continue;
        for (const char* key : { "praises", "comments" }) {
            auto entries = post->getDataItemArray(key);
            // A post without this array is passed over, since the loop condition tests the pointer
            // before the size.
            for (std::size_t k = 0; entries && k < entries->size(); ++k) {
                auto entry = entries->getItem(k);
                // The caller's own praise or comment on their own post is not news to them, so it
                // is left out. The post is kept beside the entry because newFeedbackPushList needs
                // its id and pictures.
                if (entry && entry->getString("userId") != me && !entry->getBool("readByAuthor"))
                    found.emplace_back(post, entry);
            }
        }
    }
    // Dates are compared as text, which gives time order only while "createDate" keeps one fixed
    // layout from year down to the smallest unit. Entries with equal dates stay in scan order, so
    // on one post praises come before comments.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second->getString("createDate") > b.second->getString("createDate");
    });
    return found;
}

DataResultPtr feedbackList(ApiCall& call)
{
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!feedbackPage(call, pageNo, pageSize, refusal))
        return refusal;
    auto rows = DataItemArray::create();
    auto posts = call.school.collection(kFeedbacks);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        if (auto post = posts->getItem(i))
            rows->addObject(feedbackShown(*post));
    }
    // All posts are handed over together with the page wanted; the page is not cut in the loop
    // above.
    auto reply = ApiReply::rows(rows, pageNo, pageSize);
    // The newest unread reply rides along, so the feed can show its tip.
    auto unread = unreadReplies(call);
    // The first entry is the newest because unreadReplies sorts that way, and the test must come
    // first as front() on an empty vector is undefined. Nothing is marked read here, so the tip
    // stays until newFeedbackPushList is called.
    if (!unread.empty()) {
        const auto& entry = unread.front().second;
        // An entry counts as a comment when it has a "content" key, and as praise otherwise;
        // newFeedbackPushList uses the same test.
        const std::string what = entry->hasKey("content") ? "评论了你" : "赞了你";
        if (const auto& summary = reply->detailinfo()) {
            summary->setString(entry->getString("headImgUrl"), "headImgUrl");
            summary->setString(std::to_string(unread.size()) + "条新消息", "content");
            summary->setString(entry->getString("nickName") + what, "latest");
        }
    }
    return reply;
}

DataResultPtr myFeedbackList(ApiCall& call)
{
    int pageNo = 1;
    int pageSize = 10;
    DataResultPtr refusal;
    if (!feedbackPage(call, pageNo, pageSize, refusal))
        return refusal;
    const std::string me = call.user->getString("userId");
    auto rows = DataItemArray::create();
    auto posts = call.school.collection(kFeedbacks);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (post && post->getString("userId") == me)
            rows->addObject(feedbackShown(*post));
    }
    return ApiReply::rows(rows, pageNo, pageSize);
}

DataResultPtr feedbackInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return feedbackMissing("id");
    auto post = findFeedback(call, id);
    if (!post)
        return feedbackGone();
    return ApiReply::detail(feedbackShown(*post));
}

// Reading the new replies marks them read.
DataResultPtr newFeedbackPushList(ApiCall& call)
{
    auto rows = DataItemArray::create();
    for (auto& [post, entry] : unreadReplies(call)) {
        // Set after unreadReplies has finished collecting, so the scan is not disturbed. The next
        // call filters on this mark and leaves the entry out.
        entry->setBool(true, "readByAuthor");
        const bool comment = entry->hasKey("content");
        // The row's "id" is drawn anew for this reply and names nothing stored; "feedBackId" is
        // what leads back to the post. Type 2 is a comment, 1 is praise with empty content.
        auto row = DataItem::fromDictionary(
            { { "id", call.school.nextId() }, { "feedBackId", post->getString("id") }, { "type", comment ? 2 : 1 },
                { "nickName", entry->getString("nickName") }, { "headImgUrl", entry->getString("headImgUrl") },
                { "content", comment ? entry->getString("content") : std::string() },
                { "createDateStr", entry->getString("createDate") } });
        auto pictures = post->getDataItemArray("pic");
        // Video posts are stored without "pic", so they get an empty array here; otherwise the row
        // gets its own copy of the list.
        row->setDataItemArray(pictures ? pictures->copy() : DataItemArray::create(), "pic");
        rows->addObject(row);
    }
    // Sent without paging: every entry has just been marked read, so one held back for a later
    // page would not be offered again.
    return ApiReply::rows(rows);
}

DataResultPtr deleteFeedback(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return feedbackMissing("id");
    auto post = findFeedback(call, id);
    if (!post)
        return feedbackGone();
    if (post->getString("userId") != call.user->getString("userId"))
        return ApiReply::failure("只能删除自己的反馈");
    // Praises and comments are kept on the post, so they go with it and no other record needs
    // clearing.
    call.school.collection(kFeedbacks)->removeObject(post);
    return ApiReply::success("删除成功");
}

DataResultPtr addFeedback(ApiCall& call)
{
    if (!call.params->hasKey("type"))
        return feedbackMissing("type");
    const std::string type = call.param("type");
    // Besides refusing other kinds, this guarantees that std::stoi below gets a number. An absent
    // type is reported as missing above, an empty one as malformed here.
    if (type != "1" && type != "2")
        return feedbackMalformed("type");
    // Trimmed before it is measured, so outer blanks do not count towards the limit. Empty text is
    // accepted, since pictures or a video are what a post must have.
    const std::string content = NSStringMisc::trim(call.param("content"));
    if (content.size() > kFeedbackMaxTextBytes)
        return feedbackMalformed("content");
    // The limit is counted per author, by "userId"; a null result means there is room.
    if (auto full = refusalWhenFull(*call.school.collection(kFeedbacks), "userId", call.user->getString("userId")))
        return full;
    // The author's name and picture are written into the post, so it shows them as they were at
    // this moment. The post is not in the collection yet, so the refusals below leave nothing
    // stored.
    auto post = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "userId", call.user->getString("userId") },
        { "nickName", call.user->getString("nickName") }, { "headImgUrl", call.user->getString("headImgUrl") },
        { "type", std::stoi(type) }, { "content", content }, { "contact", call.param("contact") },
        { "createDateStr", nowText() } });
    if (type == "1") {
        auto pictures = picturesFrom(call.param("urls"));
        if (pictures->isEmpty())
            return feedbackMissing("urls");
        post->setObject(pictures, "pic");
    } else {
        const std::string video = call.param("videoUrl");
        if (video.empty())
            return feedbackMissing("videoUrl");
        if (!video.starts_with("http://") && !video.starts_with("https://"))
            return feedbackMalformed("videoUrl");
        post->setString(video, "videoUrl");
    }
    post->setObject(DataItemArray::create(), "praises");
    post->setObject(DataItemArray::create(), "comments");
    // Index 0 puts the new post first, which keeps both lists newest first without sorting.
    call.school.collection(kFeedbacks)->addObject(post, 0);
    return ApiReply::detail(
        DataItem::fromDictionary({ { "id", post->getString("id") } }), "反馈成功，感谢您的宝贵意见");
}

// Exactly one of the two results is filled: a post, or null with the refusal set. The praise and
// comment functions rely on this when they return refusal for a null post.
DataItemPtr repliedFeedback(ApiCall& call, DataResultPtr& refusal)
{
    const std::string id = call.param("relatedId");
    if (id.empty()) {
        refusal = feedbackMissing("relatedId");
        return nullptr;
    }
    auto post = findFeedback(call, id);
    if (!post)
        refusal = feedbackGone();
    return post;
}

} // namespace

namespace FeedbackPosts {

DataResultPtr addPraise(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = repliedFeedback(call, refusal);
    return post ? PostInteractions::addPraise(call, *post) : refusal;
}

DataResultPtr cancelPraise(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = repliedFeedback(call, refusal);
    return post ? PostInteractions::cancelPraise(call, *post) : refusal;
}

DataResultPtr addComment(ApiCall& call)
{
    DataResultPtr refusal;
    auto post = repliedFeedback(call, refusal);
    if (!post)
        return refusal;
    const std::string content = call.param("content");
    if (content.empty())
        return feedbackMissing("content");
    if (content.size() > kFeedbackMaxTextBytes)
        return feedbackMalformed("content");
    return PostInteractions::addComment(call, *post, content, "", "");
}

} // namespace FeedbackPosts

void addFeedbackOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::user::getFeedbackList, Access::Session, feedbackList);
    table.add(ApiPath::user::getMyFeedbackList, Access::Session, myFeedbackList);
    table.add(ApiPath::user::getFeedbackInfo, Access::Session, feedbackInfo);
    table.add(ApiPath::user::getNewFeedbackPushList, Access::Session, newFeedbackPushList);
    table.add(ApiPath::user::deleteFeedback, Access::Session, deleteFeedback);
    table.add(ApiPath::user::addFeedback, Access::Session, addFeedback);
}
