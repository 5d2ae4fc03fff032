// The class's news and activities: the management and reading lists (pinned
// first, then newest), one item with its comments ten a page, saving,
// updating, pinning and deleting, enrolment within the head count and before
// the deadline, and praise; and republishing a class notice.
#include "OperationTable.h"

#include "ApiReply.h"
#include "ClassNews.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PushPayloads.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/TextPattern.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace class_news_ops {

// News and activities share this one collection and are told apart by "type". Handlers that change
// something work on the stored record findRecord returns, while replies are built from the trimmed
// copy made by shown.
constexpr const char* kNews = "classNews";
constexpr const char* kHeadmasterRole = "4";
// Compared with the "type" of a comment or a praise request, where it marks the target as class
// news. It is not the type of the record itself.
constexpr const char* kRelatedType = "3";
constexpr int kMaxPageSize = 100;
// Limits both the addresses taken from one request and the pictures a record may hold in total.
constexpr std::size_t kMaxPictures = 15;
constexpr std::size_t kCarouselSize = 3;

DataResultPtr missing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr malformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

DataResultPtr gone()
{
    return ApiReply::failure("内容不存在或已删除");
}

// A class of the caller's school, or nullptr.
DataItemPtr schoolClass(ApiCall& call, const std::string& classId)
{
    if (!ownSchool(call) || classId.empty())
        return nullptr;
    auto klass = call.school.classById(classId);
    if (!klass || klass->getString("schoolId") != call.school.schoolId())
        return nullptr;
    return klass;
}

// The headmaster and the class's own teacher manage its news and activities.
bool mayManage(const ApiCall& call, const std::string& classId)
{
    if (!call.user)
        return false;
    return call.user->getString("roleId") == kHeadmasterRole || call.user->getString("classId") == classId;
}

// An empty id, an unknown id and a record of another school all give nullptr, so handlers answer
// the three alike with gone().
DataItemPtr findRecord(ApiCall& call, const std::string& id)
{
    if (id.empty())
        return nullptr;
    auto records = call.school.collection(kNews);
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto record = records->getItem(i);
        if (record && record->getString("id") == id && record->getString("schoolId") == call.school.schoolId())
            return record;
    }
    return nullptr;
}

// A list that is not there yet is created and attached to the record, so what the caller adds to
// it is kept. Code that only reads takes the array directly and copes with null instead.
DataItemArrayPtr listOf(DataItem& record, const char* key)
{
    auto list = record.getDataItemArray(key);
    if (!list) {
        list = DataItemArray::create();
        record.setDataItemArray(list, key);
    }
    return list;
}

// A null list contains nothing, which suits an activity nobody has joined.
bool contains(const DataItemArrayPtr& list, const std::string& value)
{
    for (std::size_t i = 0; list && i < list->size(); ++i)
        if (list->getString(i) == value)
            return true;
    return false;
}

// The caller's enrolment state: 2 enrolled, 4 past the deadline, 3 full, 1 open.
int enrolmentState(const DataItem& record, const std::string& userId)
{
    auto enrolled = record.getDataItemArray("enrolled");
    if (contains(enrolled, userId))
        return 2;
    const std::string deadline = record.getString("enrollEndDateStr");
    // Compared as text, which follows time because the parts run from year to minute at fixed
    // width. No deadline means enrolment never closes.
    if (!deadline.empty() && deadline < nowText())
        return 4;
    const int headCount = record.getInt("headCount");
    // A head count of 0 sets no limit. With 30 places, 29 enrolled still gives 1 and the thirtieth
    // turns it into 3.
    if (headCount > 0 && enrolled && int(enrolled->size()) >= headCount)
        return 3;
    return 1;
}

// The comments on a record, newest first: those written while the server
// runs, then those of the data.
DataItemArrayPtr commentsOf(ApiCall& call, const DataItem& record)
{
    auto all = DataItemArray::create();
    const std::string id = record.getString("id");
    auto written = call.school.collection("comments");
    for (std::size_t i = 0; i < written->size(); ++i) {
        auto comment = written->getItem(i);
        if (!comment || comment->getString("type") != kRelatedType || comment->getString("relatedId") != id)
            continue;
        // Renames "createDate" to "createDateStr" and keeps just the fields a reader needs.
        all->addObject(DataItem::fromDictionary({
            { "id", comment->getString("id") },
            { "nickName", comment->getString("nickName") },
            { "headImgUrl", comment->getString("headImgUrl") },
            { "createDateStr", comment->getString("createDate") },
            { "content", comment->getString("content") },
        }));
    }
    if (auto seeded = record.getDataItemArray("comments"))
        all->append(*seeded);
    return all;
}

// The record as the caller sees it: the cover, the enrolment state and
// count, without who enrolled.
DataItemPtr shown(const DataItem& record, const ApiCall& call)
{
    // Works on a copy, because the removals below must not take the enrolments and comments off
    // the stored record.
    auto row = record.copy();
    row->remove("enrolled");
    row->remove("comments");
    auto pic = record.getDataItemArray("pic");
    // The cover is the first picture, or empty when there is none; an "img" set on the record
    // replaces it just below.
    row->setString(pic && pic->size() > 0 ? pic->getItem(0)->getString("imgUrl") : std::string(), "imgUrl");
    if (!record.getString("img").empty())
        row->setString(record.getString("img"), "imgUrl");
    if (record.getInt("type") == kPostTypeActivity) {
        auto enrolled = record.getDataItemArray("enrolled");
        row->setString(std::to_string(enrolled ? enrolled->size() : 0), "enrollCount");
        // Without a user the id is empty, and the state then depends on the deadline and the
        // places alone.
        row->setInt(enrolmentState(record, call.user ? call.user->getString("userId") : std::string()), "status");
    }
    // Readers can count on "praises" being a list, even for a record nobody has praised.
    if (!row->hasKey("praises"))
        row->setDataItemArray(DataItemArray::create(), "praises");
    return row;
}

// The class's records of a type, pinned first, then newest first.
DataItemArrayPtr recordsOf(ApiCall& call, const std::string& classId, int type)
{
    std::vector<DataItemPtr> picked;
    auto records = call.school.collection(kNews);
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto record = records->getItem(i);
        if (record && record->getString("classId") == classId && record->getInt("type") == type)
            picked.push_back(record);
    }
    // The sort is stable, so records of the same time keep their order in the collection, where
    // saveItem puts new ones in front.
    std::stable_sort(picked.begin(), picked.end(), [](const DataItemPtr& a, const DataItemPtr& b) {
        const bool pa = a->getInt("rank") != 0;
        const bool pb = b->getInt("rank") != 0;
        // When just one of the two is pinned it goes first whatever its date; dates decide only
        // between two pinned or two unpinned records.
        if (pa != pb)
            return pa;
        return a->getString("createDateStr") > b->getString("createDateStr");
    });
    auto list = DataItemArray::create();
    for (auto& record : picked)
        list->addObject(shown(*record, call));
    return list;
}

// Reads the type, the class and the page of a list request; an error reply when one is wrong.
DataResultPtr listRequest(ApiCall& call, int& type, std::string& classId, int& pageNo, int& pageSize)
{
    if (!ownSchool(call))
        return notYourSchool();
    // Asked on the text first, so that a type left out is reported as missing and not as a wrong
    // number.
    if (call.param("type").empty())
        return missing("type");
    type = call.intParam("type");
    if (type != kPostTypeNews && type != kPostTypeActivity)
        return malformed("type");
    classId = call.param("classId");
    if (classId.empty())
        return missing("classId");
    if (!schoolClass(call, classId))
        return ApiReply::failure("班级信息有误");
    pageNo = call.intParam("pageno", 1);
    pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1)
        return malformed("pageno");
    if (pageSize < 1 || pageSize > kMaxPageSize)
        return malformed("pagesize");
    return nullptr;
}

DataResultPtr getListForManager(ApiCall& call)
{
    int type = 0, pageNo = 1, pageSize = 10;
    std::string classId;
    if (auto error = listRequest(call, type, classId, pageNo, pageSize))
        return error;
    // Comes after listRequest because it needs the class id that was read and checked there.
    if (!mayManage(call, classId))
        return ApiReply::failure("没有管理该班级的权限");
    return ApiReply::rows(recordsOf(call, classId, type), pageNo, pageSize);
}

DataResultPtr getListForParents(ApiCall& call)
{
    int type = 0, pageNo = 1, pageSize = 10;
    std::string classId;
    if (auto error = listRequest(call, type, classId, pageNo, pageSize))
        return error;
    // The whole list is kept beside the page, since the carousel is drawn from it and so is the
    // same on each page.
    auto all = recordsOf(call, classId, type);
    auto reply = ApiReply::rows(all, pageNo, pageSize);
    // The carousel: the newest items of the kind that have a picture.
    auto carousel = DataItemArray::create();
    // Takes the first three rows with a cover in list order, so pinned items come before newer
    // unpinned ones.
    for (std::size_t i = 0; i < all->size() && carousel->size() < kCarouselSize; ++i) {
        auto row = all->getItem(i);
        if (row->getString("imgUrl").empty())
            continue;
        carousel->addObject(DataItem::fromDictionary({ { "id", row->getString("id") },
            { "title", row->getString("title") }, { "imgUrl", row->getString("imgUrl") } }));
    }
    // Here the right to manage refuses nobody; it only sets the two flags that tell the client
    // whether this caller may publish.
    const bool manager = mayManage(call, classId);
    reply->detailinfo()->setDataItemArray(carousel, "activityList");
    reply->detailinfo()->setInt(manager ? 1 : 0, "newsFlag");
    reply->detailinfo()->setInt(manager ? 1 : 0, "activityFlag");
    return reply;
}

// Declared ahead because getInfo calls it before its definition.
std::string utf8Prefix(const std::string& text, std::size_t bytes);

DataResultPtr getInfo(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto record = findRecord(call, call.param("id"));
    if (!record)
        return gone();
    const int pageNo = call.intParam("pageno", 1);
    const int pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1)
        return malformed("pageno");
    if (pageSize < 1 || pageSize > kMaxPageSize)
        return malformed("pagesize");
    // Counted after the checks, so a refused request is no visit, and before the copy is made, so
    // the reply includes this one.
    record->setInt(record->getInt("visitCount") + 1, "visitCount");
    auto info = shown(*record, call);
    auto comments = commentsOf(call, *record);
    auto page = DataItemArray::create();
    // Page 2 of ten starts at index 10, and a page past the end comes back empty. The factors are
    // widened before multiplying, so a large page number does not overflow an int.
    for (std::size_t i = std::size_t(pageNo - 1) * std::size_t(pageSize);
         i < comments->size() && page->size() < std::size_t(pageSize); ++i)
        page->addObject(comments->getItem(i));
    // Puts back under "comments" just the page asked for, after shown removed the full list.
    info->setDataItemArray(page, "comments");
    info->setString(record->getString("title"), "shareSubject");
    // Sixty bytes hold up to twenty Chinese characters of three bytes each.
    info->setString(utf8Prefix(record->getString("messageContent"), 60), "shareContent");
    info->setString(call.school.baseUrl() + "/share/classnews/" + record->getString("id"), "shareUrl");
    info->setString(info->getString("imgUrl"), "shareIconUrl");
    auto reply = ApiReply::detail(info);
    // The total of all comments, not of this page, so the client can tell whether more pages
    // follow.
    reply->setTotalCount(comments->size());
    return reply;
}

// At most `bytes` bytes of the text, never cutting a character in two.
std::string utf8Prefix(const std::string& text, std::size_t bytes)
{
    // Also keeps the loop below in range: past this point text[bytes] exists.
    if (text.size() <= bytes)
        return text;
    // Bytes of the form 10xxxxxx continue a character. If the first byte left out is one of them,
    // the cut lies inside a character and moves back to its start. With three-byte characters and
    // a limit of 4, byte 4 continues the second character, byte 3 starts it, and three bytes
    // remain.
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// "yyyy-MM-dd HH:mm" (or "/" between the date parts), or left empty.
bool dateTime(const std::string& text)
{
    static const os::TextPattern kDateTime(R"(^\d{4}[-/]\d{2}[-/]\d{2} \d{2}:\d{2}$)");
    return text.empty() || kDateTime.matches(text);
}

// Network addresses of the pictures sent, at most fifteen.
std::vector<std::string> addressesOf(const std::string& imgUrls)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The end itself is allowed as a start, so a list ending in a comma yields one last empty
    // piece, which is then dropped like any other that is not a network address.
    while (start <= imgUrls.size() && out.size() < kMaxPictures) {
        auto comma = imgUrls.find(',', start);
        std::string address
            = NSStringMisc::trim(imgUrls.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (address.starts_with("http://") || address.starts_with("https://"))
            out.push_back(address);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Checks and writes the form of a save or update into the record.
DataResultPtr writeForm(ApiCall& call, DataItem& record, bool isNew)
{
    const int type = call.intParam("type");
    if (call.param("type").empty())
        return missing("type");
    if (type != kPostTypeNews && type != kPostTypeActivity)
        return malformed("type");
    // An update cannot turn news into an activity or back.
    if (!isNew && type != record.getInt("type"))
        return malformed("type");
    const std::string title = NSStringMisc::trim(call.param("title"));
    if (title.empty())
        return ApiReply::failure("标题不能为空");
    for (const char* key : { "startDateStr", "endDateStr", "enrollEndDateStr" })
        if (!dateTime(call.param(key)))
            return malformed(key);
    const std::string headCount = NSStringMisc::trim(call.param("headCount"));
    // Empty is accepted; otherwise one to five digits, so the number fits an int.
    if (!headCount.empty() && !os::TextPattern(R"(^\d{1,5}$)").matches(headCount))
        return malformed("headCount");
    const auto addresses = addressesOf(call.param("imgUrls"));
    auto pic = listOf(record, "pic");
    // Only a new record must bring pictures; an update without any keeps those it has.
    if (isNew && addresses.empty())
        return ApiReply::failure("请添加图片");
    for (const auto& address : addresses) {
        // Pictures sent are added to those present until fifteen are reached: with 13 on the
        // record and 4 sent, the first two are taken.
        if (pic->size() >= kMaxPictures)
            break;
        pic->addObject(DataItem::fromDictionary({ { "id", call.school.nextId() }, { "imgUrl", address } }));
    }
    record.setInt(type, "type");
    record.setString(title, "title");
    record.setString(call.param("messageContent"), "messageContent");
    // Any number other than 0 is stored as 1, the form updateRank switches between.
    record.setInt(call.intParam("rank") != 0 ? 1 : 0, "rank");
    const std::string img = call.param("img");
    // Without a network address here, the record keeps the cover it had.
    if (img.starts_with("http://") || img.starts_with("https://"))
        record.setString(img, "img");
    if (type == kPostTypeActivity) {
        for (const char* key : { "startDateStr", "endDateStr", "enrollEndDateStr", "address" }) {
            std::string value = call.param(key);
            // Dates may be sent with slashes, but enrolmentState compares them as text, and a
            // slash sorts after a dash. One separator keeps the comparison right.
            std::replace(value.begin(), value.end(), '/', '-');
            // The place is written as sent, since a slash may belong to it.
            record.setString(key == std::string("address") ? call.param(key) : value, key);
        }
        record.setString(headCount, "headCount");
        listOf(record, "enrolled");
        // Given once and kept through updates, because joinActivity hands this id to those who
        // enrol.
        if (!record.hasKey("groupId"))
            record.setString(call.school.nextId(), "groupId");
    }
    return nullptr;
}

DataResultPtr saveItem(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    const std::string classId = call.param("classId");
    if (classId.empty())
        return missing("classId");
    if (!schoolClass(call, classId))
        return ApiReply::failure("班级信息有误");
    if (!mayManage(call, classId))
        return ApiReply::failure("没有管理该班级的权限");
    if (auto full = refusalWhenFull(*call.school.collection(kNews), "userId", call.user->getString("userId")))
        return full;
    auto record = DataItem::fromDictionary({
        { "id", call.school.nextId() },
        { "classId", classId },
        { "schoolId", call.school.schoolId() },
        { "userId", call.user->getString("userId") },
        { "nickName", call.user->getString("nickName") },
        { "headImgUrl", call.user->getString("headImgUrl") },
        { "postTime", nowText().substr(5) },
        { "createDateStr", nowText() },
        { "visitCount", 0 },
    });
    // The record is not in the collection yet, so a refused form leaves nothing behind.
    if (auto error = writeForm(call, *record, true))
        return error;
    auto records = call.school.collection(kNews);
    records->addObject(record, 0);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", record->getString("id") } }), "发布成功");
}

DataResultPtr updateItem(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto record = findRecord(call, call.param("id"));
    if (!record)
        return gone();
    // Judged by the class of the stored record, not by a class id in the request.
    if (!mayManage(call, record->getString("classId")))
        return ApiReply::failure("没有管理该班级的权限");
    // Checked on a copy, so a refused form changes nothing.
    auto changed = record->copy();
    if (auto error = writeForm(call, *changed, false))
        return error;
    // Writes the result into the stored record, which keeps its place in the collection along with
    // its id, author and creation time, none of which writeForm touches.
    record->append(*changed);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", record->getString("id") } }), "更新成功");
}

DataResultPtr deleteItem(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto record = findRecord(call, call.param("id"));
    if (!record)
        return gone();
    // The type is optional here, but when sent it must match the record.
    if (!call.param("type").empty() && call.intParam("type") != record->getInt("type"))
        return malformed("type");
    if (!mayManage(call, record->getString("classId")))
        return ApiReply::failure("没有管理该班级的权限");
    call.school.collection(kNews)->removeObject(DataValue(record));
    return ApiReply::success("删除成功");
}

DataResultPtr updateRank(ApiCall& call)
{
    if (call.param("id").empty())
        return missing("id");
    auto record = findRecord(call, call.param("id"));
    if (!record)
        return gone();
    if (!mayManage(call, record->getString("classId")))
        return ApiReply::failure("没有管理该班级的权限");
    // A switch, not a setting: the reply depends on the state before the call, and a second call
    // undoes the first.
    const bool pinned = record->getInt("rank") != 0;
    record->setInt(pinned ? 0 : 1, "rank");
    return ApiReply::success(pinned ? "已取消置顶" : "置顶成功");
}

DataResultPtr republishNotice(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return missing("id");
    auto notices = call.school.collection("notices");
    for (std::size_t i = 0; i < notices->size(); ++i) {
        auto notice = notices->getItem(i);
        if (!notice || notice->getString("id") != id)
            continue;
        // A notice whose class is not of the caller's school is answered like one that does not
        // exist.
        auto klass = schoolClass(call, notice->getString("classId"));
        if (!klass)
            return ApiReply::failure("通知不存在或已删除");
        if (!mayManage(call, notice->getString("classId")))
            return ApiReply::failure("没有管理该班级的权限");
        // Sent again to every family: nobody has read the new one yet.
        const int families = call.school.childrenCount(notice->getString("classId"));
        notice->setString(nowText(), "postTime");
        notice->setInt(0, "readCount");
        notice->setInt(families, "noReadCount");
        // Moved to the front as the newest notice. Removing inside the loop is fine because the
        // function returns before the index is used again.
        notices->removeByIndex(i);
        notices->addObject(notice, 0);
        return ApiReply::success("再次发布成功");
    }
    return ApiReply::failure("通知不存在或已删除");
}

} // namespace class_news_ops

// The type is tested first, so praise for other kinds of content never searches the class news.
// The cast is there because findRecord takes a non-const call.
bool ClassNews::ownsPraise(const ApiCall& call)
{
    return call.param("type") == class_news_ops::kRelatedType
        && class_news_ops::findRecord(const_cast<ApiCall&>(call), call.param("relatedId")) != nullptr;
}

bool ClassNews::ownsEnrolment(const ApiCall& call)
{
    return class_news_ops::findRecord(const_cast<ApiCall&>(call), call.param("id")) != nullptr;
}

DataResultPtr ClassNews::addPraise(ApiCall& call)
{
    auto record = class_news_ops::findRecord(call, call.param("relatedId"));
    if (!record)
        return class_news_ops::gone();
    const std::string userId = call.user->getString("userId");
    auto praises = class_news_ops::listOf(*record, "praises");
    // One praise per user: a second one is refused and the list stays as it is.
    for (std::size_t i = 0; i < praises->size(); ++i)
        if (praises->getItem(i)->getString("userId") == userId)
            return ApiReply::failure("您已经赞过了");
    praises->addObject(
        DataItem::fromDictionary({ { "userId", userId }, { "headImgUrl", call.user->getString("headImgUrl") } }));
    return ApiReply::success("点赞成功");
}

DataResultPtr ClassNews::joinActivity(ApiCall& call)
{
    auto record = class_news_ops::findRecord(call, call.param("id"));
    // News cannot be joined, so its id is answered as if nothing were there.
    if (!record || record->getInt("type") != kPostTypeActivity)
        return class_news_ops::gone();
    const std::string userId = call.user->getString("userId");
    switch (class_news_ops::enrolmentState(*record, userId)) {
    case 2:
        return ApiReply::failure("您已报名");
    case 4:
        return ApiReply::failure("报名已截止");
    case 3:
        // Of the three refusals this one carries its own status, which lets a client tell a full
        // activity from the others.
        return ApiReply::failure("报名已满", ApiReply::kStatusEnrolmentFull);
    default:
        break;
    }
    // Only the user id is stored, the form in which enrolmentState looks it up and shown counts
    // it.
    class_news_ops::listOf(*record, "enrolled")->addObject(userId);
    return ApiReply::detail(DataItem::fromDictionary({ { "groupId", record->getString("groupId") } }), "报名成功");
}

DataResultPtr ClassNews::noticeSent(ApiCall& call, DataResultPtr reply)
{
    // A failed save, or a reply without the saved record's details, goes back unchanged: no counts
    // are set and no push is sent.
    if (!reply || reply->hasError() || !reply->detailinfo())
        return reply;
    // The save returns only a reply, so the stored notice is found again by the id in it.
    const std::string id = reply->detailinfo()->getString("id");
    auto notices = call.school.collection("notices");
    for (std::size_t i = 0; i < notices->size(); ++i) {
        auto notice = notices->getItem(i);
        if (!notice || notice->getString("id") != id)
            continue;
        notice->setInt(0, "readCount");
        notice->setInt(call.school.childrenCount(notice->getString("classId")), "noReadCount");
        // Sent after the counts are set, so the push is built from the finished notice.
        PushPayloads::notice(call.push, call.school, *notice, call.user->getString("userId"));
        break;
    }
    return reply;
}

// Praise, enrolment and the follow-up to a new notice are not registered here; other operations
// reach them through the ClassNews functions.
void addClassNewsOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    using namespace class_news_ops;
    table.add(ApiPath::classgroup::getActivityListForManager, Access::Session, getListForManager);
    table.add(ApiPath::classgroup::getActivityListForParents, Access::Session, getListForParents);
    table.add(ApiPath::classgroup::getClassActivityInfo, Access::Session, getInfo);
    table.add(ApiPath::classgroup::saveClassGroupActivity, Access::Session, saveItem);
    table.add(ApiPath::classgroup::updateClassGroupActivity, Access::Session, updateItem);
    table.add(ApiPath::classgroup::deleteClassActivity, Access::Session, deleteItem);
    table.add(ApiPath::classgroup::updateRank, Access::Session, updateRank);
    table.add(ApiPath::classgroup::republishNotice, Access::Session, republishNotice);
}
