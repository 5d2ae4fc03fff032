// The school's own data: the home page, classes, news and activities with
// praise and enrolment, and the message home.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <ctime>

namespace {

using Access = OperationTable::Access;

// The values of a post's "type"; saveActivity and getActivityList refuse any other.
constexpr int kTypeNews = 1;
constexpr int kTypeActivity = 2;
constexpr const char* kRoleHeadmaster = "4";
// saveActivity drops posts from the end of the list once there are more than this.
constexpr std::size_t kMaxPosts = 500;
constexpr int kMaxPictures = 9;
constexpr const char* kShareHost = "https://www.quillmere.example";

// The message home's filters that are not a row type of their own.
constexpr int kFilterGroupChats = 1;
constexpr int kGroupTypeClassGroup = 1;
constexpr int kGroupTypeAdHoc = 3;

std::string nowText()
{
    // localtime_r writes into the local struct, whereas localtime returns shared storage that
    // another thread could overwrite. The text takes 16 characters and its end mark, so it fits
    // the buffer.
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A school-scoped operation names the user's own school, or none.
bool ownSchool(const ApiCall& call)
{
    // A request that names no school passes, since the data is read from call.school whatever was
    // sent.
    std::string schoolId = call.param("schoolId");
    return schoolId.empty() || schoolId == call.school.schoolId();
}

DataResultPtr notYourSchool()
{
    return ApiReply::failure("学校信息有误");
}

// A post as the user sees it: whether they may delete it, and what a share
// of a news post carries; the author and enrolment counts stay on the server.
DataItemPtr postForUser(const DataItem& post, const ApiCall& call)
{
    // Removals and additions touch the copy, while the tests read the original post, which still
    // has "authorId". call.user is used without a check, so it must be set.
    auto shown = post.copy();
    std::string userId = call.user->getString("userId");
    bool mayDelete = call.user->getString("roleId") == kRoleHeadmaster || post.getString("authorId") == userId;
    shown->remove("authorId");
    shown->remove("joinCount");
    shown->setInt(mayDelete ? 1 : 0, "deleteFlag");
    if (post.getInt("type") == kTypeNews) {
        // The first picture becomes the share's icon; a post without one uses the school's logo.
        auto pictures = post.getDataItemArray("pic");
        auto first = pictures ? pictures->getItem(0) : nullptr;
        shown->setString(post.getString("title"), "shareSubject");
        shown->setString(call.school.schoolName() + "校园新闻", "shareContent");
        shown->setString(std::string(kShareHost) + "/1/html?htmlType=news&id=" + post.getString("id"), "shareUrl");
        shown->setString(first ? first->getString("imgUrl") : call.school.schoolLogoUrl(), "shareIconUrl");
    }
    return shown;
}

// A row of the data that lists who sees it under a key (a row without the
// list is everyone's): a copy without the list when the viewer is on it,
// else nullptr.
DataItemPtr shownTo(const DataItem& row, const char* listKey, const std::string& viewer)
{
    // A missing list and an empty one differ: without a list the row is shown to everyone, with an
    // empty list to nobody. The loop ends at the first match.
    auto viewers = row.getDataItemArray(listKey);
    bool shown = !viewers;
    for (std::size_t k = 0; viewers && k < viewers->size() && !shown; ++k)
        shown = viewers->getString(k) == viewer;
    if (!shown)
        return nullptr;
    auto copy = row.copy();
    copy->remove(listKey);
    return copy;
}

DataItemArrayPtr postsOfType(const ApiCall& call, int type)
{
    // Keeps the order of the school's posts, where saveActivity puts each new one in front.
    auto list = DataItemArray::create();
    const auto& posts = call.school.posts();
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (post->getInt("type") == type)
            list->addObject(postForUser(*post, call));
    }
    return list;
}

DataResultPtr getProviderHomePage(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    std::string role = call.user->getString("roleId");
    // Modules are filtered by the caller's role, matched against each module's "roles" by shownTo,
    // which also takes that list off.
    auto modules = DataItemArray::create();
    const auto& all = call.school.modules();
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (auto module = shownTo(*all->getItem(i), "roles", role))
            modules->addObject(module);
    }
    auto detail = DataItem::create();
    detail->setString(call.user->getString("headImgUrl"), "headImgUrl");
    detail->setDataItemArray(call.school.adverts()->copy(), "activityList");
    detail->setDataItemArray(modules, "modules");
    // The news posts are the reply's rows; the picture, adverts and modules are added to its
    // detail part.
    auto envelope = ApiReply::rows(postsOfType(call, kTypeNews));
    envelope->detailinfo()->append(*detail);
    return envelope;
}

// The school's classes, the caller's own first (a class teacher's session
// takes the first class as theirs).
DataResultPtr getClassList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    std::string userId = call.user->getString("userId");
    // Two lists keep the school's order within each group: for classes A, B and C with B the
    // caller's own, the reply is B, A, C.
    auto own = DataItemArray::create();
    auto others = DataItemArray::create();
    const auto& classes = call.school.classes();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto source = classes->getItem(i);
        // A new record with just these fields, so "teacherId", which is used below to choose the
        // list, is not sent.
        auto record = DataItem::fromDictionary({
            { "id", source->getString("id") },
            { "name", source->getString("name") },
            { "gradeName", source->getString("gradeName") },
            { "studentCount", call.school.childrenCount(source->getString("id")) },
        });
        (source->matchesValue(userId, "teacherId") ? own : others)->addObject(record);
    }
    own->append(others);
    return ApiReply::rows(own);
}

DataResultPtr getActivityList(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    // Without a "type" the news is listed. Paging defaults to the first page of 10.
    int type = call.intParam("type", kTypeNews);
    if (type != kTypeNews && type != kTypeActivity)
        return ApiReply::failure("类型错误");
    return ApiReply::rows(postsOfType(call, type), call.intParam("pageno", 1), call.intParam("pagesize", 10));
}

DataResultPtr postMissing()
{
    return ApiReply::failure("内容不存在或已删除");
}

DataResultPtr getActivcityInfo(ApiCall& call)
{
    auto post = call.school.postById(call.param("id"));
    if (!post)
        return postMissing();
    return ApiReply::detail(postForUser(*post, call));
}

// "imgUrls" is the comma-separated list of uploaded picture addresses.
DataItemArrayPtr picturesFrom(const std::string& imgUrls)
{
    auto pictures = DataItemArray::create();
    std::size_t start = 0;
    // The start may equal the length, as after a trailing comma; the piece is then empty and is
    // passed over. An empty text also gives one empty piece and no picture.
    while (start <= imgUrls.size() && static_cast<int>(pictures->size()) < kMaxPictures) {
        auto comma = imgUrls.find(',', start);
        // For the last address comma is npos, and the resulting count runs past the end, which
        // substr cuts to the rest of the text.
        std::string address = NSStringMisc::trim(imgUrls.substr(start, comma - start));
        // Addresses with another beginning are left out and do not count toward the limit of
        // pictures.
        if (address.starts_with("http://") || address.starts_with("https://"))
            pictures->addObject(DataItem::fromDictionary({ { "imgUrl", address } }));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pictures;
}

DataResultPtr saveActivity(ApiCall& call)
{
    // The type, title and school are checked before nextId is called, so a refused post uses up no
    // id.
    int type = call.intParam("type");
    if (type != kTypeNews && type != kTypeActivity)
        return ApiReply::failure("类型错误");
    std::string title = NSStringMisc::trim(call.param("title"));
    if (title.empty())
        return ApiReply::failure("标题不能为空");
    if (!ownSchool(call))
        return notYourSchool();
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
    // Only activities carry enrolment fields. Status "1" is the one joinActivity accepts, and a
    // negative "headCount" is stored as 0, which joinActivity reads as no limit.
    if (type == kTypeActivity) {
        post->setString("1", "status");
        post->setInt(std::max(call.intParam("headCount"), 0), "headCount");
        post->setInt(0, "joinCount");
        post->setString("", "groupId");
    }
    auto& posts = call.school.posts();
    // New posts go to the front, so the trimming below removes from the back: with 500 posts
    // stored, a new one makes 501 and the last is dropped.
    posts->addObject(post, 0);
    while (posts->size() > kMaxPosts)
        posts->removeByIndex(posts->size() - 1);
    return ApiReply::success("发布成功");
}

DataResultPtr deleteActivity(ApiCall& call)
{
    auto post = call.school.postById(call.param("id"));
    if (!post)
        return postMissing();
    // Asks postForUser for the flag the client was shown, so the rule on who may delete is kept in
    // one place. Changing it there changes both.
    if (postForUser(*post, call)->getInt("deleteFlag") != 1)
        return ApiReply::failure("只能删除自己发布的内容");
    call.school.posts()->removeObject(DataValue(post));
    return ApiReply::success("删除成功");
}

DataResultPtr joinActivity(ApiCall& call)
{
    auto post = call.school.postById(call.param("id"));
    // A news post is answered like a missing one, since only activities can be joined.
    if (!post || post->getInt("type") != kTypeActivity)
        return postMissing();
    if (post->getString("status") == "2")
        return ApiReply::detail(DataItem::fromDictionary({ { "groupId", post->getString("groupId") } }), "已报名");
    int headCount = post->getInt("headCount");
    int joined = post->getInt("joinCount");
    // With a "headCount" of 30, a "joinCount" of 29 still passes and 30 is full; a "headCount" of
    // 0 skips the comparison.
    if (post->getString("status") == "3" || (headCount > 0 && joined >= headCount))
        return ApiReply::failure("报名已满", ApiReply::kStatusEnrolmentFull);
    if (post->getString("status") != "1")
        return ApiReply::failure("报名已结束");
    // The group id is taken after all the checks, so a refused enrolment uses none up.
    if (post->getString("groupId").empty())
        post->setString(call.school.nextId(), "groupId");
    post->setInt(joined + 1, "joinCount");
    post->setString("2", "status");
    return ApiReply::detail(DataItem::fromDictionary({ { "groupId", post->getString("groupId") } }), "报名成功");
}

DataResultPtr addPraise(ApiCall& call)
{
    auto post = call.school.postById(call.param("relatedId"));
    if (!post)
        return postMissing();
    if (!post->getBool("praiseStatus")) {
        post->setInt(post->getInt("praiseCount") + 1, "praiseCount");
        post->setBool(true, "praiseStatus");
    }
    return ApiReply::detail(DataItem::fromDictionary({ { "praiseCount", post->getInt("praiseCount") } }), "点赞成功");
}

// Rows the user takes part in ("users" lists them; a row without the list is
// everyone's), of the chosen kind: 0 all, 1 group chats (class groups and
// ad-hoc groups), any other the rows of that "groupType".
DataResultPtr getMsgHome(ApiCall& call)
{
    // Without a "groupType" the filter is 0 and every kind passes.
    int filter = call.intParam("groupType", 0);
    std::string userId = call.user->getString("userId");
    auto rows = DataItemArray::create();
    const auto& all = call.school.conversations();
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto row = all->getItem(i);
        int groupType = row->getInt("groupType");
        // Filter 1 takes rows of type 1 and 3, while filter 3 takes only type 3. The kind is
        // tested first, so shownTo copies only rows that can be in the reply.
        bool kind = filter == 0 || groupType == filter
            || (filter == kFilterGroupChats && (groupType == kGroupTypeClassGroup || groupType == kGroupTypeAdHoc));
        auto shown = kind ? shownTo(*row, "users", userId) : nullptr;
        if (shown)
            rows->addObject(shown);
    }
    return ApiReply::rows(rows);
}

} // namespace

// Binds each operation's path to its handler. A handler must be added here to be reached through
// the table, since all of them are local to this file.
void addSchoolOperations(OperationTable& table)
{
    table.add("home/getProviderHomePage", Access::Session, getProviderHomePage);
    // The class list is offered under two paths with one handler, so a change to getClassList
    // affects both.
    table.add("studentinfo/getClassList", Access::Session, getClassList);
    table.add("activity/getClassList", Access::Session, getClassList);
    table.add("activity/getActivityList", Access::Session, getActivityList);
    table.add("activity/getActivcityInfo", Access::Session, getActivcityInfo);
    table.add("activity/saveActivity", Access::Session, saveActivity);
    table.add("activity/deleteActivity", Access::Session, deleteActivity);
    table.add("activity/joinActivity", Access::Session, joinActivity);
    table.add("praise/addPraise", Access::Session, addPraise);
    table.add("sns/getMsgHome", Access::Session, getMsgHome);
}
