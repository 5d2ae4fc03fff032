/*
 * Turns an event the service has kept into a push payload and queues it on the hub for the users
 * who should hear of it. Each event function works out the candidate users, builds the payload and
 * names the request that opens the record; sendAll then drops the candidates the access table
 * refuses. Nothing is kept between calls, so a payload reflects the school's data at the moment of
 * the call.
 */
#include "PushPayloads.h"

#include "AccessTable.h"
#include "DemoSchool.h"
#include "PushHub.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/api/ApiPaths.h"

#include <string_view>

namespace PushPayloads {

namespace {

constexpr const char* kRoleClassTeacher = "5";
constexpr const char* kCirclePosts = "classMsgs";
// The "type" of a class circle record in a "classGroup" payload.
constexpr int kCircleMessageType = 8;

// What a receiver does with a payload is open the record it names; it goes
// only to those the access rule lets make that request.
struct Opens {
    std::string_view path;
    // Must not be null: sendAll dereferences it for the access check.
    DataItemPtr params;
};

// Checks each user separately, since the same record may be open to one and refused to another. An
// id without an account is skipped, and an empty list sends nothing.
void sendAll(PushHub* hub, DemoSchool& school, const std::vector<std::string>& users, const Opens& opens,
    const DataItem& payload)
{
    if (!hub)
        return;
    for (const auto& userId : users) {
        auto user = school.userById(userId);
        // A refusal that tests false means the user may make the request.
        if (user && !AccessTable::refusal(opens.path, school, user.get(), *opens.params))
            hub->send(userId, payload);
    }
}

Opens byId(std::string_view path, const std::string& id, const char* key = "id")
{
    return Opens { path, DataItem::fromDictionary({ { key, id } }) };
}

// Works on its own copy of the list. Every occurrence of the id goes, and an id that is not in the
// list changes nothing.
std::vector<std::string> without(std::vector<std::string> users, const std::string& userId)
{
    std::erase(users, userId);
    return users;
}

} // namespace

// Filters the whole user collection on each call. An unknown class leaves klass null: class
// teachers are then all left out, while the other staff are still returned.
std::vector<std::string> staffSeeingClass(DemoSchool& school, const std::string& classId)
{
    std::vector<std::string> users;
    auto klass = school.classById(classId);
    auto all = school.collection("users");
    for (std::size_t i = 0; all && i < all->size(); ++i) {
        auto user = all->getItem(i);
        if (!user || !school.isMember(*user))
            continue;
        const std::string userId = user->getString("userId");
        if (user->getString("roleId") == kRoleClassTeacher && !(klass && klass->matchesValue(userId, "teacherId")))
            continue;
        users.push_back(userId);
    }
    return users;
}

void chatMessage(
    PushHub* hub, DemoSchool& school, const DataItem& chat, const DataItem& message, const std::string& preview)
{
    auto inner = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "groupId", chat.getString("id") },
        { "groupType", chat.getInt("groupType") },
        { "messageId", message.getString("id") },
        { "content", preview },
    });
    auto payload = DataItem::create();
    payload->setDataItem(inner, "message");
    std::vector<std::string> members;
    auto users = chat.getDataItemArray("users");
    for (std::size_t i = 0; users && i < users->size(); ++i)
        members.push_back(users->getString(i));
    // Access is judged on reading the conversation, not the single message, so the request carries
    // the chat's id under "groupId".
    sendAll(hub, school, without(members, message.getString("sendUserId")),
        byId(ApiPath::sns::getMsgList, chat.getString("id"), "groupId"), *payload);
}

void notice(PushHub* hub, DemoSchool& school, const DataItem& notice, const std::string& senderId)
{
    auto payload = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "notice",
            DataItem::fromDictionary({ { "id", notice.getString("id") }, { "classId", notice.getString("classId") },
                { "content", notice.getString("content") } }) },
    });
    sendAll(hub, school, without(staffSeeingClass(school, notice.getString("classId")), senderId),
        byId(ApiPath::classgroup::getNoticeInfo, notice.getString("id")), *payload);
}

void leaveRequest(PushHub* hub, DemoSchool& school, const DataItem& leave)
{
    auto payload = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "leave",
            DataItem::fromDictionary({ { "id", leave.getString("id") }, { "classId", leave.getString("classId") },
                { "childName", leave.getString("childName") } }) },
    });
    // Nobody is taken out of the staff list here, as the function is given no sender.
    sendAll(hub, school, staffSeeingClass(school, leave.getString("classId")),
        byId(ApiPath::leave::getLeaveInfo, leave.getString("id")), *payload);
}

void order(PushHub* hub, DemoSchool& school, const DataItem& order, const DataItem& course)
{
    const std::string providerId = course.getString("providerId");
    std::vector<std::string> users;
    auto all = school.collection("users");
    // An empty provider id ends the loop before its first step; otherwise accounts whose own
    // providerId reads as empty would match it.
    for (std::size_t i = 0; !providerId.empty() && all && i < all->size(); ++i) {
        auto user = all->getItem(i);
        if (user && user->getString("providerId") == providerId)
            users.push_back(user->getString("userId"));
    }
    auto payload = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "order",
            DataItem::fromDictionary({ { "id", order.getString("id") }, { "courseId", course.getString("id") },
                { "orderTypeStr", order.getString("orderTypeStr") } }) },
    });
    // The buyer is left out even when their account belongs to the course's institution.
    sendAll(hub, school, without(users, order.getString("userId")),
        byId(ApiPath::order::getOrderInfo, order.getString("id")), *payload);
}

// Recounts from the stored posts instead of adding to a running total, so a new praise or comment
// must be stored before this call to be counted.
void circleInteraction(PushHub* hub, DemoSchool& school, const DataItem& post, const DataItem& actor)
{
    const std::string author = post.getString("userId");
    if (author.empty() || author == actor.getString("userId"))
        return;
    // What the author has not seen on their posts in this class, as the
    // circle home's unread count reports it.
    int unseen = 0;
    auto posts = school.collection(kCirclePosts);
    for (std::size_t i = 0; posts && i < posts->size(); ++i) {
        auto mine = posts->getItem(i);
        if (!mine || mine->getString("userId") != author || mine->getString("classId") != post.getString("classId"))
            continue;
        for (const char* key : { "praises", "comments" }) {
            auto entries = mine->getDataItemArray(key);
            for (std::size_t k = 0; entries && k < entries->size(); ++k) {
                auto entry = entries->getItem(k);
                // Two posts in the class with two unread praises and one unread comment from
                // others give 3; the author's own entries and those marked readByAuthor add
                // nothing.
                if (entry && entry->getString("userId") != author && !entry->getBool("readByAuthor"))
                    ++unseen;
            }
        }
    }
    if (unseen == 0)
        return;
    auto payload = DataItem::fromDictionary({
        { "classGroup",
            DataItem::fromDictionary({ { "type", kCircleMessageType }, { "headImgUrl", actor.getString("headImgUrl") },
                { "content", std::to_string(unseen) + "条新消息" } }) },
    });
    // The count spans the author's posts in the class, but access is checked on the one post acted
    // on.
    sendAll(hub, school, { author }, byId(ApiPath::classgroup::getClassMsgInfo, post.getString("id")), *payload);
}

} // namespace PushPayloads
