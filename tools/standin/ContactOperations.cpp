// Contacts: friends (the "friends" collection, one record per direction with
// the owner's remark), friend requests by user id or phone number (the demo
// people accept at once; a number nobody registered asks for an invitation),
// the user's group chats and the teacher's conversations with parents (the
// parents' accounts are the "parents" collection).
#include "OperationTable.h"

#include "ApiReply.h"
#include "ChatRecords.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/services/PhoneNumber.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using Access = OperationTable::Access;

// The values of a chat's "groupType" that matter here. getMyGroupList shows types 1 and 3,
// getChatGroupsMsg shows types 1 and 4, so a class group appears in both lists, an ad hoc group
// just in the first and a private chat just in the second.
constexpr int kContactGroupTypeClass = 1;
constexpr int kContactGroupTypeAdHoc = 3;
constexpr int kContactGroupTypePrivate = 4;
constexpr std::size_t kPhoneDigits = 11;

// `phone` must already be normalized: stored parent numbers are normalized before the comparison,
// the argument is not. A parent is returned as a copy, so changing the result does not touch the
// "parents" collection. Returns nullptr when the number belongs to nobody.
DataItemPtr personByPhone(ApiCall& call, const std::string& phone)
{
    // A registered user ends the search here, even if a parent record carries the same number.
    if (auto user = call.school.userByPhone(phone))
        return personById(call, user->getString("userId"));
    auto parents = call.school.collection("parents");
    for (std::size_t i = 0; i < parents->size(); ++i)
        if (auto parent = parents->getItem(i);
            parent && services::PhoneNumber::normalized(parent->getString("phone")) == phone)
            return parent->copy();
    return nullptr;
}

// The caller's friendship record with that user, or nullptr.
DataItemPtr friendship(ApiCall& call, const std::string& owner, const std::string& other)
{
    // Direction matters: the record of (a, b) is not the record of (b, a). updateFriendInfo writes
    // the remark into the item returned here, so it has to be the stored record and not a copy.
    auto friends = call.school.collection("friends");
    for (std::size_t i = 0; i < friends->size(); ++i) {
        auto record = friends->getItem(i);
        if (record && record->getString("userId") == owner && record->getString("friendUserId") == other)
            return record;
    }
    return nullptr;
}

// Makes the friendship mutual. The remark goes on a's record; b's record starts with an empty one.
void befriend(ApiCall& call, const std::string& a, const std::string& b, const std::string& remarkOfA)
{
    auto friends = call.school.collection("friends");
    // Two passes: first (a, b, remarkOfA), then (b, a, "").
    for (const auto& [owner, other, remark] : { std::tuple { a, b, remarkOfA }, std::tuple { b, a, std::string() } }) {
        // Each direction is checked by itself, so a half-finished pair gets its other half, and a
        // record that exists keeps its remark.
        if (friendship(call, owner, other))
            continue;
        auto record = DataItem::create();
        record->setString(call.school.nextId(), "id");
        record->setString(owner, "userId");
        record->setString(other, "friendUserId");
        record->setString(remark, "remark");
        friends->addObject(record);
    }
}

// Expects the normalized form: exactly 11 digits starting with 1. A number with spaces or a
// country prefix fails.
bool isMobileNumber(const std::string& phone)
{
    // The length test comes first, so front() is not called on an empty string. The lambda takes
    // unsigned char because std::isdigit is undefined for negative char values, which UTF-8 bytes
    // can give.
    return phone.size() == kPhoneDigits && phone.front() == '1'
        && std::all_of(phone.begin(), phone.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The caller's friends, as {"id", "name", "nickName", "headImgUrl", "phone"};
// "nickName" is the caller's remark when there is one.
DataResultPtr getFriendList(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    auto rows = DataItemArray::create();
    auto friends = call.school.collection("friends");
    for (std::size_t i = 0; i < friends->size(); ++i) {
        auto record = friends->getItem(i);
        if (!record || record->getString("userId") != me)
            continue;
        // A friend id that no longer leads to a person is left out of the list instead of giving
        // an empty row.
        auto person = personById(call, record->getString("friendUserId"));
        if (!person)
            continue;
        auto row = DataItem::create();
        for (const char* key : { "id", "name", "nickName", "headImgUrl", "phone" })
            row->setString(person->getString(key), key);
        // This has to follow the copy loop, which has already written the person's own nickName;
        // an empty remark leaves that one in place.
        if (!record->getString("remark").empty())
            row->setString(record->getString("remark"), "nickName");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

// Also answers for people who are not friends: they get "isFriend" 0 and an empty remark. Just an
// unknown id is refused.
DataResultPtr getFriendInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    auto person = personById(call, id);
    if (!person)
        return ApiReply::failure("用户不存在");
    // Looks at the caller's direction only, since the remark in the other record belongs to the
    // other person.
    auto record = friendship(call, call.user->getString("userId"), id);
    auto profile = DataItem::create();
    profile->setString(person->getString("nickName"), "nickName");
    profile->setString(person->getString("headImgUrl"), "headImgUrl");
    profile->setString(record ? record->getString("remark") : std::string(), "remark");
    profile->setInt(record ? 1 : 0, "isFriend");
    return ApiReply::detail(profile);
}

// Changes the caller's own record; the other person's remark about the caller is untouched.
DataResultPtr updateFriendInfo(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    // Tests for the key, not for a value: an empty remark is allowed and clears the old one, after
    // which getFriendList shows the person's own nickName again.
    if (!call.params->hasKey("remark"))
        return ApiReply::failure("缺少参数：remark");
    auto record = friendship(call, call.user->getString("userId"), id);
    if (!record)
        return ApiReply::failure("对方还不是您的好友");
    record->setString(call.param("remark"), "remark");
    return ApiReply::success("修改成功");
}

// A request names the friend by "friendUserId" or by "phone"; a number no
// one registered answers "redirect" so the client invites its owner.
DataResultPtr addFriend(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    DataItemPtr person;
    // The user id wins when both are sent; the phone is read only when the id is empty.
    std::string friendUserId = call.param("friendUserId");
    if (!friendUserId.empty()) {
        person = personById(call, friendUserId);
        if (!person)
            return ApiReply::failure("参数格式错误：friendUserId");
    } else {
        if (call.param("phone").empty())
            return ApiReply::failure("缺少参数：phone");
        // Normalize before checking, because both isMobileNumber and personByPhone expect that
        // form.
        const std::string phone = services::PhoneNumber::normalized(call.param("phone"));
        if (!isMobileNumber(phone))
            return ApiReply::failure("手机号码格式不正确");
        person = personByPhone(call, phone);
        if (!person) {
            auto detail = DataItem::create();
            detail->setBool(true, "redirect");
            return ApiReply::detail(detail, "该号码还没有注册，快邀请TA加入吧");
        }
    }
    // The id comes from the person found, since a request by phone does not carry one.
    const std::string other = person->getString("id");
    if (other == me)
        return ApiReply::failure("不能添加自己为好友");
    // Only the caller's direction counts. If just the reverse record exists, the request goes on
    // and befriend adds the missing one.
    if (friendship(call, me, other))
        return ApiReply::failure("对方已经是您的好友");
    // A nickname typed for the friend becomes the caller's remark.
    befriend(call, me, other, friendUserId.empty() ? call.param("nickName") : std::string());
    return ApiReply::success("已添加好友");
}

// "users" is an array of plain user ids; a chat without it has no members.
bool takesPartIn(const DataItem& chat, const std::string& userId)
{
    auto users = chat.getDataItemArray("users");
    for (std::size_t i = 0; users && i < users->size(); ++i)
        if (users->getString(i) == userId)
            return true;
    return false;
}

// The group chats the caller belongs to: class groups and the groups users made.
DataResultPtr getMyGroupList(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    auto rows = DataItemArray::create();
    auto chats = call.school.collection("chats");
    for (std::size_t i = 0; i < chats->size(); ++i) {
        auto chat = chats->getItem(i);
        if (!chat || !takesPartIn(*chat, me))
            continue;
        int type = chat->getInt("groupType");
        if (type != kContactGroupTypeClass && type != kContactGroupTypeAdHoc)
            continue;
        auto row = DataItem::create();
        row->setString(chat->getString("id"), "id");
        row->setString(chat->getString("name"), "name");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

// A parent is someone personById finds although the id is not among the school's users.
bool isParent(ApiCall& call, const std::string& id)
{
    return !call.school.userById(id) && personById(call, id);
}

// The teacher's conversations with parents: the class groups and the private
// chats with a parent, each with its last message and how many messages of
// others came after the teacher's own last one.
DataResultPtr getChatGroupsMsg(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    auto rows = DataItemArray::create();
    auto chats = call.school.collection("chats");
    auto messages = call.school.collection("chatMessages");
    for (std::size_t i = 0; i < chats->size(); ++i) {
        auto chat = chats->getItem(i);
        if (!chat || !takesPartIn(*chat, me))
            continue;
        auto row = DataItem::create();
        const int type = chat->getInt("groupType");
        // A class group puts its name under "nickName", so its row has the same keys as a private
        // chat's.
        if (type == kContactGroupTypeClass) {
            row->setString(chat->getString("name"), "nickName");
            row->setString("", "headImgUrl");
        } else if (type == kContactGroupTypePrivate) {
            auto users = chat->getDataItemArray("users");
            DataItemPtr parent;
            // Without a parent among the other members, for example in a chat between two
            // teachers, the chat is skipped below.
            for (std::size_t u = 0; users && u < users->size(); ++u)
                if (users->getString(u) != me && isParent(call, users->getString(u)))
                    parent = personById(call, users->getString(u));
            if (!parent)
                continue;
            const std::string nickName = parent->getString("nickName");
            row->setString(nickName.empty() ? parent->getString("name") : nickName, "nickName");
            row->setString(parent->getString("headImgUrl"), "headImgUrl");
        } else {
            continue;
        }
        row->setString(chat->getString("id"), "id");
        // One pass in collection order finds both the last message and the count, so messages must
        // be stored oldest first.
        DataItemPtr last;
        int unread = 0;
        for (std::size_t m = 0; m < messages->size(); ++m) {
            auto message = messages->getItem(m);
            if (!message || message->getString("groupId") != chat->getString("id"))
                continue;
            last = message;
            // The caller's own message resets the count. Senders other, me, other, other give 1,
            // 0, 1, 2, so the row says "2".
            unread = message->getString("sendUserId") == me ? 0 : unread + 1;
        }
        // A chat without messages still gets a row, with empty text, time and count. A count of
        // zero is also sent as an empty string, not as "0".
        row->setString(last ? ChatRecords::previewText(*last) : std::string(), "content");
        row->setString(last ? ChatRecords::listTime(ChatRecords::sentAt(call, *last)) : std::string(), "createDateStr");
        row->setString(unread > 0 ? std::to_string(unread) : std::string(), "count");
        rows->addObject(row);
    }
    return ApiReply::rows(rows);
}

} // namespace

// The handlers registered here read call.user without a null check, so they depend on
// Access::Session and must not be opened to calls without a user.
void addContactOperations(OperationTable& table)
{
    table.add(ApiPath::group::getFriendList, Access::Session, getFriendList);
    table.add(ApiPath::group::getFriendInfo, Access::Session, getFriendInfo);
    table.add(ApiPath::group::updateFriendInfo, Access::Session, updateFriendInfo);
    table.add(ApiPath::group::addFriend, Access::Session, addFriend);
    table.add(ApiPath::group::getMyGroupList, Access::Session, getMyGroupList);
    table.add(ApiPath::sns::getChatGroupsMsg, Access::Session, getChatGroupsMsg);
}
