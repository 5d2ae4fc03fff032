// The class circle's home and its writers: unread counts with the
// new-interaction record, the headmaster's carousel of class activities,
// posting, and the parents' publishing rights. The circle's lists, praise
// and comments are served beside it (ClassGroupOperations.cpp).
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <set>
#include <string>

namespace {

// The circle's posts, newest first, shared with the list operations.
constexpr const char* kCircle = "classMsgs";
// The parents' rights of every class.
constexpr const char* kRights = "authorizations";
constexpr const char* kRoleHeadmaster = "4";
constexpr int kTeacherUserType = 6;
// Sent as "type" beside the new-interaction text, so it is present in the counts just when there
// is something unread.
constexpr int kCirclePostType = 8;
// An upper limit, not a cut: saveClassMsg accepts nine pictures and refuses the whole post at ten.
constexpr int kMaxPictures = 9;
// rightRecord copies exactly these names, both when rights are read and when they are saved, so a
// flag missing here is dropped from the reply and from the stored row.
const char* const kFlags[] = { "newsFlag", "activityFlag", "noticeFlag", "taskFlag" };

DataResultPtr missing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr malformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

// The class the request names: one of the caller's school, and the
// caller's own unless they are the headmaster. Empty when refused.
DataItemPtr classOf(ApiCall& call, DataResultPtr& refusal)
{
    const std::string classId = call.param("classId");
    if (classId.empty()) {
        // Each early return sets the refusal before giving back nullptr, because the handlers
        // return it as their reply whenever the class is null.
        refusal = missing("classId");
        return nullptr;
    }
    // Answered before the lookup, so a request that fails the school check learns nothing about
    // whether the class exists.
    if (!ownSchool(call)) {
        refusal = notYourSchool();
        return nullptr;
    }
    auto klass = call.school.classById(classId);
    if (!klass) {
        refusal = ApiReply::failure("班级信息有误");
        return nullptr;
    }
    return klass;
}

bool isHeadmaster(const ApiCall& call)
{
    return call.user->getString("roleId") == kRoleHeadmaster;
}

// Either side of the link is enough: the class id on the user, or the teacher id on the class.
// Both rights operations ask this after classOf; the other handlers here do without it. It reads
// call.user directly, so a user must be present.
bool teachesClass(const ApiCall& call, const DataItem& klass)
{
    return isHeadmaster(call) || klass.getString("id") == call.user->getString("classId")
        || klass.getString("teacherId") == call.user->getString("userId");
}

// Praise and comments by others on the user's posts that the user has not
// opened yet ("readByAuthor"), and the newest of them.
struct Interactions {
    int count = 0;
    std::string headImgUrl;
};

// Walks the caller's own posts in the class and counts the entries of both lists. It only reads:
// "readByAuthor" stays as it is, so asking twice gives the same count. A post praised by two
// others, one of them already read, and commented on by its author counts 1.
Interactions unreadInteractions(ApiCall& call, const std::string& classId)
{
    Interactions found;
    const std::string me = call.user->getString("userId");
    auto posts = call.school.collection(kCircle);
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (!post || post->getString("classId") != classId || post->getString("userId") != me)
            continue;
        for (const char* key : { "praises", "comments" }) {
            auto entries = post->getDataItemArray(key);
            // The null test sits in the loop condition, so a post without one of the lists adds
            // nothing.
            for (std::size_t k = 0; entries && k < entries->size(); ++k) {
                auto entry = entries->getItem(k);
                // What the author wrote under their own post is not news to them.
                if (!entry || entry->getString("userId") == me || entry->getBool("readByAuthor"))
                    continue;
                ++found.count;
                found.headImgUrl = entry->getString("headImgUrl");
            }
        }
    }
    return found;
}

// Without a key, each row of the class counts and the value is ignored; with one, the row's text
// under that key must also equal the value.
int countInClass(ApiCall& call, const char* collection, const std::string& classId, const char* key = nullptr,
    const std::string& value = {})
{
    auto rows = call.school.collection(collection);
    int count = 0;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        auto row = rows->getItem(i);
        if (row && row->getString("classId") == classId && (!key || row->getString(key) == value))
            ++count;
    }
    return count;
}

DataResultPtr homePageUnreadCount(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    const std::string classId = klass->getString("id");
    auto counts = DataItem::fromDictionary({
        { "classMsgURCount", 0 },
        { "leaveURCount", countInClass(call, "leaves", classId, "status", "1") },
        { "activityURCount", 0 },
        { "newsURCount", 0 },
        { "noticeURCount", 0 },
    });
    const auto interactions = unreadInteractions(call, classId);
    // The three extra keys are set only when something is unread; their absence tells the client
    // there is no new-interaction record to show. Three unread entries give "3条新消息".
    if (interactions.count > 0) {
        counts->setInt(kCirclePostType, "type");
        counts->setString(interactions.headImgUrl, "headImgUrl");
        counts->setString(std::to_string(interactions.count) + "条新消息", "content");
    }
    return ApiReply::detail(counts);
}

// The class's news and activities with their carousel pictures.
DataResultPtr activityListForLeader(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    auto shown = DataItemArray::create();
    auto turns = call.school.collection("leaderTurns");
    for (std::size_t i = 0; i < turns->size(); ++i) {
        auto turn = turns->getItem(i);
        if (!turn || turn->getString("classId") != klass->getString("id"))
            continue;
        // The id sent is that of the news item the picture belongs to, not the id of the turn.
        shown->addObject(DataItem::fromDictionary({ { "id", turn->getString("newsId") },
            { "title", turn->getString("title") }, { "imgUrl", turn->getString("imgUrl") } }));
    }
    return ApiReply::rows(shown);
}

// The post is built first and completed by its media, and it enters the circle only at the end, so
// a refusal on the way leaves the circle unchanged.
DataResultPtr saveClassMsg(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    // Tests for the key rather than the text, so a type left out is reported as missing while an
    // empty one is malformed.
    if (!call.params->hasKey("type"))
        return missing("type");
    const std::string type = call.param("type");
    // Letting just these two texts through also means std::stoi below cannot throw.
    if (type != "1" && type != "2")
        return malformed("type");
    const std::string content = call.param("content");
    // The limit is asked for this user's rows, so one author's posts do not use up another's room.
    if (auto full = refusalWhenFull(*call.school.collection(kCircle), "userId", call.user->getString("userId")))
        return full;
    auto post = DataItem::fromDictionary({
        { "id", call.school.nextId() },
        { "classId", klass->getString("id") },
        { "schoolId", call.school.schoolId() },
        { "userId", call.user->getString("userId") },
        { "nickName", call.user->getString("nickName") },
        { "headImgUrl", call.user->getString("headImgUrl") },
        { "userType", kTeacherUserType },
        { "type", std::stoi(type) },
        { "content", content },
        { "postTime", nowText() },
    });
    // Type 1 carries pictures and type 2 a video; each needs its own medium, and the other
    // parameter is not read.
    if (type == "1") {
        auto pictures = picturesFrom(call.param("urls"));
        if (pictures->isEmpty())
            return missing("urls");
        if (pictures->size() > std::size_t(kMaxPictures))
            return malformed("urls");
        post->setObject(pictures, "pic");
    } else {
        const std::string video = call.param("videoUrl");
        if (video.empty())
            return missing("videoUrl");
        if (!video.starts_with("http://") && !video.starts_with("https://"))
            return malformed("videoUrl");
        post->setString(video, "videoUrl");
    }
    // A new post starts with empty lists, so code that adds praise or comments finds them in
    // place.
    post->setObject(DataItemArray::create(), "praises");
    post->setObject(DataItemArray::create(), "comments");
    // Index 0 keeps the circle newest first, which is the order its readers expect.
    call.school.collection(kCircle)->addObject(post, 0);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", post->getString("id") } }), "发表成功");
}

// Gives rights one shape for replies and for storage: flags become 1 or 0, and fields not named
// here are left behind. An "id" or "classId" sent by the client is therefore dropped, and
// saveAuthorize sets its own.
DataItemPtr rightRecord(const DataItem& row)
{
    auto shown = DataItem::fromDictionary({ { "parentUserId", row.getString("parentUserId") },
        { "nickName", row.getString("nickName") }, { "imgUrl", row.getString("imgUrl") } });
    for (const char* flag : kFlags)
        shown->setInt(row.getBool(flag) ? 1 : 0, flag);
    return shown;
}

// The class's parents as friend records: the parents on record, else one
// per child from the child's keeper.
DataItemArrayPtr classParents(ApiCall& call, const std::string& classId)
{
    auto friends = DataItemArray::create();
    auto parents = call.school.collection("parents");
    for (std::size_t i = 0; i < parents->size(); ++i) {
        auto parent = parents->getItem(i);
        if (!parent || parent->getString("classId") != classId)
            continue;
        friends->addObject(DataItem::fromDictionary({ { "id", parent->getString("id") },
            { "friendUserId", parent->getString("id") }, { "nickName", parent->getString("nickName") },
            { "name", parent->getString("name") }, { "headImgUrl", parent->getString("headImgUrl") } }));
    }
    // The children are used only when the class has no parent on record at all; a single recorded
    // parent is enough to switch this off.
    if (friends->isEmpty()) {
        const auto& children = call.school.children();
        for (std::size_t i = 0; i < children->size(); ++i) {
            auto child = children->getItem(i);
            // A child without a keeper's name yields no parent.
            if (!child || child->getString("classId") != classId || child->getString("keeperName").empty())
                continue;
            // The parent's id is made from the child's by putting "3" in front, so child "12"
            // gives "312". It comes out the same on each call, which lets saveAuthorize recognise
            // the ids that classFriend handed out.
            friends->addObject(DataItem::fromDictionary({ { "id", "3" + child->getString("id") },
                { "friendUserId", "3" + child->getString("id") }, { "nickName", child->getString("name") + "家长" },
                { "name", child->getString("keeperName") }, { "headImgUrl", "" } }));
        }
    }
    return friends;
}

DataResultPtr authorizeForOrg(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    if (!teachesClass(call, *klass))
        return ApiReply::failure("只有班主任可以管理授权");
    auto rows = DataItemArray::create();
    // Holds the rights of all classes together, hence the filter on the class.
    auto all = call.school.collection(kRights);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto row = all->getItem(i);
        if (row && row->getString("classId") == klass->getString("id"))
            rows->addObject(rightRecord(*row));
    }
    return ApiReply::rows(rows);
}

// Works in two passes: the list sent is checked and collected first, and only then are the class's
// stored rows exchanged for it. A bad row anywhere in the list leaves the old rights as they were.
DataResultPtr saveAuthorize(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    if (!teachesClass(call, *klass))
        return ApiReply::failure("只有班主任可以管理授权");
    if (!call.params->hasKey("userList"))
        return missing("userList");
    const std::string text = call.param("userList");
    // Looks at the first character that is not blank before parsing, so an object or plain text is
    // refused. An empty array passes and clears the rights of the class.
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text[start] != '[')
        return malformed("userList");
    auto list = DataItemArray::fromJSONString(text);
    // Rights go to parents of this class only.
    std::set<std::string> ofClass;
    // The same list that classFriend serves, so the parents offered to the client are the ones
    // accepted here.
    auto parents = classParents(call, klass->getString("id"));
    for (std::size_t i = 0; i < parents->size(); ++i)
        ofClass.insert(parents->getItem(i)->getString("friendUserId"));
    auto saved = DataItemArray::create();
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto row = list->getItem(i);
        if (!row || row->getString("parentUserId").empty())
            return malformed("userList");
        if (!ofClass.contains(row->getString("parentUserId")))
            return ApiReply::failure("只能授权本班的家长");
        auto record = rightRecord(*row);
        // Joins class and parent, for example "5-312" for parent "312" of class "5", so the same
        // parent may hold rights in two classes under different ids.
        record->setString(klass->getString("id") + "-" + record->getString("parentUserId"), "id");
        record->setString(klass->getString("id"), "classId");
        saved->addObject(record);
    }
    // The class's rows are replaced by the list sent, which holds them all.
    auto all = call.school.collection(kRights);
    // Runs from the end because a removal shifts the rows after it. The test comes before the
    // decrement: three rows are visited as 2, 1, 0, and an empty collection ends at once without
    // wrapping below zero.
    for (std::size_t i = all->size(); i-- > 0;) {
        auto row = all->getItem(i);
        if (row && row->getString("classId") == klass->getString("id"))
            all->removeByIndex(i);
    }
    for (std::size_t i = 0; i < saved->size(); ++i)
        all->addObject(saved->getItem(i));
    return ApiReply::success("授权成功");
}

// The class's parents as friend records.
DataResultPtr classFriend(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = classOf(call, refusal);
    if (!klass)
        return refusal;
    return ApiReply::rows(classParents(call, klass->getString("id")));
}

} // namespace

// Several of these handlers read call.user without testing it, so they rely on Access::Session for
// a signed-in user.
void addClassGroupHomeOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::classgroup::getHomePageUnreadCount, Access::Session, homePageUnreadCount);
    table.add(ApiPath::classgroup::getActivityListForLeader, Access::Session, activityListForLeader);
    table.add(ApiPath::classgroup::saveClassMsg, Access::Session, saveClassMsg);
    table.add(ApiPath::classgroup::getAuthorizeForOrg, Access::Session, authorizeForOrg);
    table.add(ApiPath::classgroup::saveAuthorize, Access::Session, saveAuthorize);
    table.add(ApiPath::classgroup::getClassFriend, Access::Session, classFriend);
}
