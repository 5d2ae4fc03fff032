/*
 * These helpers sit between the operation handlers and the demo school's collections: they check a
 * request's school, shape stored rows into what one caller may see, look up people, and bound how
 * much one author keeps. They hold no state of their own; everything is read from the call and its
 * school. Refusals come back as ready-made failure results that a handler returns unchanged, while
 * lookups and checks that pass answer nullptr or a bool. The class picker builds on the class
 * list, which runs the school check first, and the post list builds on the single-post view.
 */
#include "OperationHelpers.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "SchoolFeeds.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <ctime>

namespace {

constexpr const char* kRoleHeadmaster = "4";
constexpr int kMaxPictures = 9;
constexpr const char* kShareHost = "https://www.quillmere.example";

} // namespace

// A request that names no school passes, since the parameter then reads as empty. Without a user
// only the id comparison is left, so passing this check does not prove that call.user is set.
bool ownSchool(const ApiCall& call)
{
    // An account of no school has no school to name.
    if (call.user && !call.school.isMember(*call.user))
        return false;
    std::string schoolId = call.param("schoolId");
    return schoolId.empty() || schoolId == call.school.schoolId();
}

DataResultPtr notYourSchool()
{
    return ApiReply::failure("学校信息有误");
}

std::string nowText()
{
    std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct instead of the static buffer localtime shares between
    // threads. The result is in the process's time zone, and its zero-padded fields, from year to
    // minute, sort as text in time order.
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

DataItemArrayPtr picturesFrom(const std::string& imgUrls)
{
    auto pictures = DataItemArray::create();
    std::size_t start = 0;
    while (start <= imgUrls.size() && static_cast<int>(pictures->size()) < kMaxPictures) {
        auto comma = imgUrls.find(',', start);
        // For the last piece comma is npos, and substr cuts the oversized length at the end of the
        // text.
        std::string address = NSStringMisc::trim(imgUrls.substr(start, comma - start));
        if (address.starts_with("http://") || address.starts_with("https://"))
            pictures->addObject(DataItem::fromDictionary({ { "imgUrl", address } }));
        // Without this exit npos + 1 would wrap to 0 and the scan would begin again at the first
        // address.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pictures;
}

DataItemPtr shownTo(const DataItem& row, const char* listKey, const std::string& viewer)
{
    // No list means everyone sees the row, but an empty list means nobody does, as no entry can
    // match.
    auto viewers = row.getDataItemArray(listKey);
    bool shown = !viewers;
    for (std::size_t k = 0; viewers && k < viewers->size() && !shown; ++k)
        shown = viewers->getString(k) == viewer;
    if (!shown)
        return nullptr;
    // The viewer list is taken off the copy, so the stored row keeps it for the next viewer.
    auto copy = row.copy();
    copy->remove(listKey);
    return copy;
}

// Needs a call with a user, which is dereferenced unchecked. The delete right and the share fields
// are worked out from the stored post, so removing keys from the shown one does not affect them.
DataItemPtr postForUser(const DataItem& post, const ApiCall& call)
{
    auto shown = SchoolFeeds::forViewer(post, call);
    std::string userId = call.user->getString("userId");
    bool mayDelete = call.user->getString("roleId") == kRoleHeadmaster || post.getString("authorId") == userId;
    shown->remove("authorId");
    shown->remove("joinCount");
    shown->setInt(mayDelete ? 1 : 0, "deleteFlag");
    // An activity's dates go out under the names its detail reads.
    if (post.getInt("type") == kPostTypeActivity) {
        shown->setString(post.getString("startDate"), "startDateStr");
        shown->setString(post.getString("enrollEndDate"), "enrollEndDateStr");
    }
    if (post.getInt("type") == kPostTypeNews) {
        auto pictures = post.getDataItemArray("pic");
        auto first = pictures ? pictures->getItem(0) : nullptr;
        shown->setString(post.getString("title"), "shareSubject");
        shown->setString(call.school.schoolName() + "校园新闻", "shareContent");
        shown->setString(std::string(kShareHost) + "/1/html?htmlType=news&id=" + post.getString("id"), "shareUrl");
        shown->setString(first ? first->getString("imgUrl") : call.school.schoolLogoUrl(), "shareIconUrl");
    }
    return shown;
}

// Keeps the stored order, so the list is newest first only while the collection itself is.
DataItemArrayPtr postsOfType(const ApiCall& call, int type)
{
    auto list = DataItemArray::create();
    const auto& posts = call.school.posts();
    for (std::size_t i = 0; i < posts->size(); ++i) {
        auto post = posts->getItem(i);
        if (post->getInt("type") == type)
            list->addObject(postForUser(*post, call));
    }
    return list;
}

// Reads call.user without a check, so it belongs behind an operation that requires a session. Own
// classes and the rest are gathered apart and then joined, each keeping its stored order: for
// classes A, B, C with the caller teaching B, the reply is B, A, C.
DataResultPtr schoolClasses(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    std::string userId = call.user->getString("userId");
    auto own = DataItemArray::create();
    auto others = DataItemArray::create();
    const auto& classes = call.school.classes();
    for (std::size_t i = 0; i < classes->size(); ++i) {
        auto source = classes->getItem(i);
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

DataResultPtr schoolsWithClasses(ApiCall& call)
{
    auto classes = schoolClasses(call);
    // A refused school check is passed on as it is, so the caller sees the same failure as for the
    // plain class list.
    if (!classes || classes->hasError())
        return classes;
    auto list = DataItemArray::create();
    for (std::size_t i = 0; i < classes->getItemsCount(); ++i) {
        auto klass = classes->getItem(i);
        if (!klass)
            continue;
        klass->setString(klass->getString("name"), "value");
        list->addObject(klass);
    }
    auto school = DataItem::fromDictionary({ { "id", call.school.schoolId() }, { "value", call.school.schoolName() } });
    school->setDataItemArray(list, "list");
    auto schools = DataItemArray::create();
    schools->addObject(school);
    return ApiReply::rows(schools);
}

DataItemPtr personById(ApiCall& call, const std::string& id)
{
    // An empty id must not match a row whose own id is empty.
    if (id.empty())
        return nullptr;
    // Sources are tried in a fixed order, staff first, and the first match wins. Staff fields are
    // picked one by one, with "realName" renamed to "name"; a parent's row is copied without
    // renaming, so it has to be stored under the reply's keys.
    if (auto user = call.school.userById(id)) {
        auto person = DataItem::create();
        person->setString(id, "id");
        person->setString(user->getString("realName"), "name");
        person->setString(user->getString("nickName"), "nickName");
        person->setString(user->getString("headImgUrl"), "headImgUrl");
        person->setString(user->getString("phone"), "phone");
        return person;
    }
    auto parents = call.school.collection("parents");
    for (std::size_t i = 0; i < parents->size(); ++i)
        if (auto parent = parents->getItem(i); parent && parent->getString("id") == id)
            return parent->copy();
    // The members of the course providers' courses (parents and teachers).
    for (const char* members : { "courseParents", "courseTeachers" }) {
        auto rows = call.school.collection(members);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto row = rows->getItem(i);
            if (!row || row->getString("id") != id)
                continue;
            auto person = DataItem::create();
            person->setString(id, "id");
            person->setString(row->getString("realName"), "name");
            person->setString(row->getString("nickName"), "nickName");
            person->setString(row->getString("headImgUrl"), "headImgUrl");
            person->setString(row->getString("phone"), "phone");
            return person;
        }
    }
    return nullptr;
}

// Looks in one direction only: a record from owner to other says nothing about the reverse, which
// takes a second call with the ids swapped.
bool areFriends(ApiCall& call, const std::string& owner, const std::string& other)
{
    auto friends = call.school.collection("friends");
    for (std::size_t i = 0; i < friends->size(); ++i) {
        auto record = friends->getItem(i);
        if (record && record->getString("userId") == owner && record->getString("friendUserId") == other)
            return true;
    }
    return false;
}

// Call this before adding, with the number of records about to be written. With a limit of 500, an
// author holding 499 may add one more, while one holding 500 is refused. An empty targetKey counts
// the author's records whatever their target.
DataResultPtr refusalWhenFull(const DataItemArray& records, const std::string& authorKey, const std::string& author,
    std::size_t adding, const std::string& targetKey, const std::string& target)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto record = records.getItem(i);
        kept += record && record->getString(authorKey) == author
                && (targetKey.empty() || record->getString(targetKey) == target)
            ? 1
            : 0;
    }
    if (kept + adding <= kMaxRecordsPerAuthor)
        return nullptr;
    return ApiReply::failure(
        "您发布的内容已达上限（" + std::to_string(kMaxRecordsPerAuthor) + "条），请删除不需要的内容后再发布");
}

std::string uploadKeeper(const ApiCall& call)
{
    // The prefix keeps a registration's id from sharing a bound with an account whose id happens
    // to be the same text.
    return call.user ? call.user->getString("userId") : "registration:" + call.param("userId");
}
