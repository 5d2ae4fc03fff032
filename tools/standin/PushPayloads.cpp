#include "PushPayloads.h"

#include "DemoSchool.h"
#include "PushHub.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace PushPayloads {

namespace {

constexpr const char* kRoleClassTeacher = "5";

void sendAll(PushHub* hub, const std::vector<std::string>& users, const DataItem& payload)
{
    if (!hub)
        return;
    for (const auto& userId : users)
        hub->send(userId, payload);
}

std::vector<std::string> without(std::vector<std::string> users, const std::string& userId)
{
    std::erase(users, userId);
    return users;
}

} // namespace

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

void chatMessage(PushHub* hub, const DataItem& chat, const DataItem& message, const std::string& preview)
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
    sendAll(hub, without(members, message.getString("sendUserId")), *payload);
}

void notice(PushHub* hub, DemoSchool& school, const DataItem& notice, const std::string& senderId)
{
    auto payload = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "notice",
            DataItem::fromDictionary({ { "id", notice.getString("id") }, { "classId", notice.getString("classId") },
                { "content", notice.getString("content") } }) },
    });
    sendAll(hub, without(staffSeeingClass(school, notice.getString("classId")), senderId), *payload);
}

void leaveRequest(PushHub* hub, DemoSchool& school, const DataItem& leave)
{
    auto payload = DataItem::fromDictionary({
        { "msgHomePage", true },
        { "leave",
            DataItem::fromDictionary({ { "id", leave.getString("id") }, { "classId", leave.getString("classId") },
                { "childName", leave.getString("childName") } }) },
    });
    sendAll(hub, staffSeeingClass(school, leave.getString("classId")), *payload);
}

void order(PushHub* hub, DemoSchool& school, const DataItem& order, const DataItem& course)
{
    const std::string providerId = course.getString("providerId");
    std::vector<std::string> users;
    auto all = school.collection("users");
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
    sendAll(hub, without(users, order.getString("userId")), *payload);
}

} // namespace PushPayloads
