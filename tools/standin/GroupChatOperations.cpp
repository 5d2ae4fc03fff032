// Group chats: their members, creating one with friends, adding and removing
// members, the group's name and each member's nickname in it. The groups are
// the "chats" collection; a group users made carries its "owner", and only
// the owner renames it or manages its members. Only members see a group.
// The message home reads its rows from the groups themselves, so the
// members' conversation lists follow every change.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Text.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;

constexpr int kGroupChatTypeAdHoc = 3;
constexpr int kGroupChatTypePrivate = 4;
// "flag" of the group's reply: 1 adds and removes members, 0 neither.
constexpr int kGroupFlagManage = 1;
constexpr int kGroupFlagNone = 0;
constexpr std::size_t kGroupNameMost = 30;
constexpr std::size_t kGroupMembersMost = 200;
constexpr const char* kUnnamedGroup = "未命名";

std::vector<std::string> splitIds(const std::string& joined)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= joined.size()) {
        auto comma = joined.find(',', start);
        std::string id = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

bool isMemberOf(const DataItem& group, const std::string& userId)
{
    auto users = group.getDataItemArray("users");
    for (std::size_t i = 0; users && i < users->size(); ++i)
        if (users->getString(i) == userId)
            return true;
    return false;
}

bool ownsGroup(const DataItem& group, const std::string& userId)
{
    return group.getInt("groupType") == kGroupChatTypeAdHoc && !userId.empty() && group.getString("owner") == userId;
}

DataItemPtr rowOfId(const DataItemArrayPtr& rows, const std::string& id)
{
    for (std::size_t i = 0; i < rows->size(); ++i)
        if (auto row = rows->getItem(i); row && row->getString("id") == id)
            return row;
    return nullptr;
}

// The group named by "id" when the caller is one of its members; the error
// envelope otherwise (a group one is not in answers as if it did not exist).
DataItemPtr callersGroup(ApiCall& call, DataResultPtr& error)
{
    const std::string id = call.param("id");
    if (id.empty()) {
        error = ApiReply::failure("缺少参数：id");
        return nullptr;
    }
    auto group = rowOfId(call.school.collection("chats"), id);
    if (!group || group->getInt("groupType") == kGroupChatTypePrivate
        || !isMemberOf(*group, call.user->getString("userId"))) {
        error = ApiReply::failure("您不在该群聊中");
        return nullptr;
    }
    return group;
}

// As above, and the caller must own it.
DataItemPtr ownedGroup(ApiCall& call, DataResultPtr& error)
{
    auto group = callersGroup(call, error);
    if (group && !ownsGroup(*group, call.user->getString("userId"))) {
        error = ApiReply::failure("只有群主可以管理本群");
        return nullptr;
    }
    return group;
}

// The member's nickname in the group: the one they chose there, else their own.
std::string nickNameIn(const DataItem& group, const DataItem& person)
{
    auto chosen = group.getDataItem("nickNames");
    std::string nickName = chosen ? chosen->getString(person.getString("id")) : std::string();
    if (nickName.empty())
        nickName = person.getString("nickName");
    return nickName.empty() ? person.getString("name") : nickName;
}

// The people to add: known, not the caller, each a friend of the caller.
bool friendsToAdd(ApiCall& call, std::vector<std::string>& ids, DataResultPtr& error)
{
    const std::string me = call.user->getString("userId");
    ids = splitIds(call.param("groupUserId"));
    if (ids.empty()) {
        error = ApiReply::failure("缺少参数：groupUserId");
        return false;
    }
    for (const auto& id : ids) {
        if (id == me || !personById(call, id)) {
            error = ApiReply::failure("参数格式错误：groupUserId");
            return false;
        }
        if (!areFriends(call, me, id)) {
            error = ApiReply::failure("只能邀请您的好友加入群聊");
            return false;
        }
    }
    return true;
}

// detailinfo: the group ("name", the caller's "nickName" in it, "type" 1 when
// the caller may rename it, "flag"); items: the members.
DataResultPtr getGroupUserList(ApiCall& call)
{
    DataResultPtr error;
    auto group = callersGroup(call, error);
    if (!group)
        return error;
    const std::string me = call.user->getString("userId");
    const bool owner = ownsGroup(*group, me);
    auto members = DataItemArray::create();
    auto users = group->getDataItemArray("users");
    std::string myNickName;
    for (std::size_t i = 0; users && i < users->size(); ++i) {
        auto person = personById(call, users->getString(i));
        if (!person)
            continue;
        auto member = DataItem::create();
        member->setString(person->getString("id"), "userId");
        member->setString(person->getString("name"), "name");
        member->setString(nickNameIn(*group, *person), "nickName");
        member->setString(person->getString("headImgUrl"), "headImgUrl");
        if (person->getString("id") == me)
            myNickName = member->getString("nickName");
        members->addObject(member);
    }
    auto detail = DataItem::create();
    detail->setString(group->getString("name"), "name");
    detail->setString(myNickName, "nickName");
    detail->setInt(owner ? 1 : 0, "type");
    detail->setInt(owner ? kGroupFlagManage : kGroupFlagNone, "flag");
    auto reply = ApiReply::rows(members);
    reply->detailinfo()->append(*detail);
    return reply;
}

// A new group of the caller and the friends named; the caller owns it.
DataResultPtr createGroup(ApiCall& call)
{
    std::vector<std::string> ids;
    DataResultPtr error;
    if (!friendsToAdd(call, ids, error))
        return error;
    if (ids.size() + 1 > kGroupMembersMost)
        return ApiReply::failure("群成员已达上限");
    const std::string me = call.user->getString("userId");
    auto users = DataItemArray::create();
    users->addObject(me);
    for (const auto& id : ids)
        users->addObject(id);
    auto group = DataItem::create();
    group->setString(call.school.nextId(), "id");
    group->setString(kUnnamedGroup, "name");
    group->setInt(kGroupChatTypeAdHoc, "groupType");
    group->setString(me, "owner");
    group->setDataItemArray(users, "users");
    call.school.collection("chats")->addObject(group);
    auto detail = DataItem::create();
    detail->setString(group->getString("id"), "id");
    return ApiReply::detail(detail, "群聊创建成功");
}

DataResultPtr addUser(ApiCall& call)
{
    DataResultPtr error;
    auto group = ownedGroup(call, error);
    if (!group)
        return error;
    std::vector<std::string> ids;
    if (!friendsToAdd(call, ids, error))
        return error;
    auto users = group->getDataItemArray("users");
    for (const auto& id : ids)
        if (isMemberOf(*group, id))
            return ApiReply::failure("所选好友已在群聊中");
    if (users->size() + ids.size() > kGroupMembersMost)
        return ApiReply::failure("群成员已达上限");
    for (const auto& id : ids)
        users->addObject(id);
    return ApiReply::success("添加成功");
}

DataResultPtr deleteUser(ApiCall& call)
{
    DataResultPtr error;
    auto group = ownedGroup(call, error);
    if (!group)
        return error;
    const std::string userId = call.param("groupUserId");
    if (userId.empty())
        return ApiReply::failure("缺少参数：groupUserId");
    if (userId == call.user->getString("userId"))
        return ApiReply::failure("不能删除自己");
    if (!isMemberOf(*group, userId))
        return ApiReply::failure("该用户不在群聊中");
    group->getDataItemArray("users")->removeObject(userId);
    if (auto chosen = group->getDataItem("nickNames"))
        chosen->remove(userId);
    return ApiReply::success("删除成功");
}

DataResultPtr updateGroup(ApiCall& call)
{
    DataResultPtr error;
    auto group = ownedGroup(call, error);
    if (!group)
        return error;
    const std::string name = call.param("name");
    if (name.empty())
        return ApiReply::failure("缺少参数：name");
    if (os::utf16Length(name) > kGroupNameMost)
        return ApiReply::failure("群聊名称太长");
    group->setString(name, "name");
    return ApiReply::success("修改成功");
}

// The caller's own nickname in a group they are in.
DataResultPtr updateGroupUser(ApiCall& call)
{
    DataResultPtr error;
    auto group = callersGroup(call, error);
    if (!group)
        return error;
    const std::string nickName = call.param("nickName");
    if (nickName.empty())
        return ApiReply::failure("缺少参数：nickName");
    auto chosen = group->getDataItem("nickNames");
    if (!chosen) {
        chosen = DataItem::create();
        group->setDataItem(chosen, "nickNames");
    }
    chosen->setString(nickName, call.user->getString("userId"));
    return ApiReply::success("修改成功");
}

} // namespace

void addGroupChatOperations(OperationTable& table)
{
    table.add(ApiPath::group::getGroupUserList, Access::Session, getGroupUserList);
    table.add(ApiPath::group::createGroup, Access::Session, createGroup);
    table.add(ApiPath::group::addUser, Access::Session, addUser);
    table.add(ApiPath::group::deleteUser, Access::Session, deleteUser);
    table.add(ApiPath::group::updateGroup, Access::Session, updateGroup);
    table.add(ApiPath::group::updateGroupUser, Access::Session, updateGroupUser);
}
