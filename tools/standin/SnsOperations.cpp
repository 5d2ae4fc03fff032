// Messages: the message home and the conversations (history, new messages,
// sending), kept in the "chats" and "chatMessages" collections.
#include "OperationTable.h"

#include "ApiReply.h"
#include "ChatRecords.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PushPayloads.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;

// The message home's filters: 1 group chats (class groups and groups users
// made), 2 private chats; any other picks the rows of that "groupType".
constexpr int kFilterGroupChats = 1;
constexpr int kFilterPrivateChats = 2;

bool isChatType(int groupType)
{
    return groupType == ChatRecords::kGroupTypeClass || groupType == ChatRecords::kGroupTypeFamily
        || groupType == ChatRecords::kGroupTypeAdHoc || groupType == ChatRecords::kGroupTypePrivate;
}

bool filterKeeps(int filter, int groupType)
{
    switch (filter) {
    case 0:
        return true;
    case kFilterGroupChats:
        return groupType == ChatRecords::kGroupTypeClass || groupType == ChatRecords::kGroupTypeAdHoc;
    case kFilterPrivateChats:
        return groupType == ChatRecords::kGroupTypePrivate;
    default:
        return groupType == filter;
    }
}

// The name a person goes by in lists: the nickname, else the name.
std::string shownName(const DataItemPtr& person)
{
    if (!person)
        return "";
    std::string nickName = person->getString("nickName");
    return nickName.empty() ? person->getString("name") : nickName;
}

// The conversation's row as the viewer sees it: a group by its name and
// picture, a private chat by the other person; the newest message, with its
// sender in a group, and its time.
DataItemPtr chatRow(ApiCall& call, const DataItem& chat, const std::string& viewer, const DataItemPtr& latest)
{
    const int groupType = chat.getInt("groupType");
    const std::string id = chat.getString("id");
    auto row = DataItem::create();
    row->setInt(groupType, "groupType");
    row->setString(id, "id");
    if (groupType == ChatRecords::kGroupTypePrivate) {
        auto other = personById(call, ChatRecords::otherMember(chat, viewer));
        if (!other)
            return nullptr;
        row->setString(shownName(other), "name");
        row->setString(other->getString("headImgUrl"), "headImgUrl");
    } else {
        row->setString(chat.getString("name"), "name");
        row->setString(call.school.baseUrl() + "/img/group-" + id + ".png", "headImgUrl");
    }
    std::string content;
    std::string time;
    if (latest) {
        content = ChatRecords::previewText(*latest);
        if (groupType != ChatRecords::kGroupTypePrivate && latest->getInt("type") != ChatRecords::kMessageSystem) {
            std::string sender = shownName(personById(call, latest->getString("sendUserId")));
            if (sender.empty())
                sender = latest->getString("nickName");
            if (!sender.empty())
                content = sender + "：" + content;
        }
        time = ChatRecords::listTime(ChatRecords::sentAt(call, *latest));
    }
    row->setString(content, "content");
    row->setString(time, "createDateStr");
    return row;
}

// The viewer's conversations and the rows of the message home that are no
// conversation (system messages, the square, course orders), newest first
// whatever their kind, of the chosen kind: 0 all, 1 group chats, 2 private
// chats, any other the rows of that "groupType". The other rows keep their
// time in full ("createDate") and show it as a conversation's is shown.
DataResultPtr getMsgHome(ApiCall& call)
{
    const int filter = call.intParam("groupType", 0);
    const std::string viewer = call.user->getString("userId");
    struct Entry {
        DataItemPtr row;
        std::string latestId;
        std::string time;
    };
    std::vector<Entry> chats;
    auto all = call.school.collection(ChatRecords::kChats);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto chat = all->getItem(i);
        if (!chat || !ChatRecords::takesPart(*chat, viewer) || !filterKeeps(filter, chat->getInt("groupType")))
            continue;
        auto latest = ChatRecords::latestMessage(call, chat->getString("id"));
        // A private chat nobody wrote in yet is no conversation.
        if (!latest && chat->getInt("groupType") == ChatRecords::kGroupTypePrivate)
            continue;
        if (auto row = chatRow(call, *chat, viewer, latest)) {
            chats.push_back({ row, latest ? latest->getString("id") : std::string(),
                latest ? ChatRecords::fullTime(ChatRecords::sentAt(call, *latest)) : std::string() });
        }
    }
    std::stable_sort(chats.begin(), chats.end(),
        [](const Entry& a, const Entry& b) { return ChatRecords::messageIdBefore(b.latestId, a.latestId); });
    std::vector<Entry> others;
    const auto& notices = call.school.conversations();
    for (std::size_t i = 0; i < notices->size(); ++i) {
        auto row = notices->getItem(i);
        const int groupType = row ? row->getInt("groupType") : 0;
        if (!row || isChatType(groupType) || !filterKeeps(filter, groupType))
            continue;
        if (auto shown = shownTo(*row, "users", viewer)) {
            const std::string time = shown->getString("createDate");
            shown->remove("createDate");
            shown->setString(ChatRecords::listTime(time), "createDateStr");
            others.push_back({ shown, {}, time });
        }
    }
    std::stable_sort(others.begin(), others.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    // Conversations keep the order of their messages; the other rows go
    // among them by time, a conversation first at the same minute.
    auto rows = DataItemArray::create();
    auto chat = chats.begin();
    auto other = others.begin();
    while (chat != chats.end() || other != others.end()) {
        const bool takeChat = other == others.end() || (chat != chats.end() && chat->time >= other->time);
        rows->addObject((takeChat ? chat++ : other++)->row);
    }
    return ApiReply::rows(rows);
}

// --- Conversations

constexpr int kChatPageSize = 10;
constexpr int kChatPageSizeMost = 50;

bool isDecimalId(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

DataItemPtr chatById(ApiCall& call, const std::string& id)
{
    auto chats = call.school.collection(ChatRecords::kChats);
    for (std::size_t i = 0; i < chats->size(); ++i)
        if (auto chat = chats->getItem(i); chat && chat->getString("id") == id)
            return chat;
    return nullptr;
}

bool mayMessage(ApiCall& call, const std::string& me, const std::string& other);

// Every road into a private conversation (its history, sending into it, a
// message to chosen users) follows the one rule of who may message whom.
DataResultPtr notInTouch()
{
    return ApiReply::failure("只能给好友、同群成员或本班家长发消息");
}

// The private conversation of two users, or nullptr before its first use.
DataItemPtr existingPairChat(ApiCall& call, const std::string& me, const std::string& other)
{
    auto chats = call.school.collection(ChatRecords::kChats);
    for (std::size_t i = 0; i < chats->size(); ++i) {
        auto chat = chats->getItem(i);
        if (chat && chat->getInt("groupType") == ChatRecords::kGroupTypePrivate && ChatRecords::takesPart(*chat, me)
            && ChatRecords::takesPart(*chat, other))
            return chat;
    }
    return nullptr;
}

// The private conversation of two users, made on first use.
DataItemPtr pairChat(ApiCall& call, const std::string& me, const std::string& other)
{
    if (auto chat = existingPairChat(call, me, other))
        return chat;
    auto chats = call.school.collection(ChatRecords::kChats);
    auto users = DataItemArray::create();
    users->addObject(me);
    users->addObject(other);
    auto chat = DataItem::create();
    chat->setString(call.school.nextId(), "id");
    chat->setInt(ChatRecords::kGroupTypePrivate, "groupType");
    chat->setDataItemArray(users, "users");
    chats->addObject(chat);
    return chat;
}

// Whether the sender is on the school's staff (the teacher filter keeps only them).
bool isSchoolStaff(ApiCall& call, const std::string& userId)
{
    return call.school.userById(userId) != nullptr;
}

// The messages of a conversation the filters keep ("seeUserId" one sender,
// "type" "1" the staff), oldest first.
std::vector<DataItemPtr> messagesOf(ApiCall& call, const std::string& chatId)
{
    std::string seeUserId = call.param("seeUserId");
    bool staffOnly = call.param("type") == "1";
    std::vector<DataItemPtr> kept;
    auto all = call.school.collection(ChatRecords::kMessages);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto message = all->getItem(i);
        if (!message || message->getString("groupId") != chatId)
            continue;
        std::string sender = message->getString("sendUserId");
        if (!seeUserId.empty() && sender != seeUserId)
            continue;
        if (staffOnly && !isSchoolStaff(call, sender))
            continue;
        kept.push_back(message);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DataItemPtr& a, const DataItemPtr& b) {
        return ChatRecords::messageIdBefore(a->getString("id"), b->getString("id"));
    });
    return kept;
}

DataResultPtr messagesReply(const std::vector<DataItemPtr>& messages, const DataItemPtr& detail)
{
    auto rows = DataItemArray::create();
    for (const auto& message : messages) {
        auto row = message->copy();
        row->remove("groupId");
        row->remove("createMinute");
        row->remove("sentAt");
        rows->addObject(row);
    }
    if (!messages.empty())
        detail->setString(messages.back()->getString("id"), "lastId");
    auto reply = ApiReply::rows(rows);
    reply->detailinfo()->append(*detail);
    return reply;
}

// The conversation a request names by "groupId", which the caller must take part in.
DataItemPtr namedChat(ApiCall& call, DataResultPtr& error)
{
    std::string groupId = call.param("groupId");
    if (groupId.empty()) {
        error = ApiReply::failure("缺少参数：groupId");
        return nullptr;
    }
    auto chat = chatById(call, groupId);
    if (!chat || !ChatRecords::takesPart(*chat, call.user->getString("userId"))) {
        error = ApiReply::failure("您不在该聊天中");
        return nullptr;
    }
    return chat;
}

bool badCursor(ApiCall& call, const char* key, DataResultPtr& error)
{
    std::string cursor = call.param(key);
    if (!cursor.empty() && !isDecimalId(cursor)) {
        error = ApiReply::failure(std::string("参数格式错误：") + key);
        return true;
    }
    return false;
}

// A page of history, newest page first: the "pagesize" messages before
// "firstId" (or the newest ones), oldest first. "firstId" of the answer is
// the cursor of the next older page, empty when there is none.
DataResultPtr getMsgList(ApiCall& call)
{
    std::string me = call.user->getString("userId");
    DataResultPtr error;
    DataItemPtr chat;
    auto detail = DataItem::create();
    std::string chatUserId = call.param("chatUserId");
    if (!call.param("groupId").empty()) {
        chat = namedChat(call, error);
    } else if (!chatUserId.empty()) {
        // Anyone the service knows: staff, parents and the members of courses.
        if (chatUserId == me || !personById(call, chatUserId))
            return ApiReply::failure("参数格式错误：chatUserId");
        if (!mayMessage(call, me, chatUserId))
            return notInTouch();
        chat = pairChat(call, me, chatUserId);
        detail->setString(chat->getString("id"), "userGroupId");
    } else {
        return ApiReply::failure("缺少参数：groupId");
    }
    if (!chat)
        return error;
    if (badCursor(call, "firstId", error))
        return error;
    int pageSize = call.intParam("pagesize", kChatPageSize);
    if (pageSize <= 0 || pageSize > kChatPageSizeMost)
        return ApiReply::failure("参数格式错误：pagesize");

    auto all = messagesOf(call, chat->getString("id"));
    std::string firstId = call.param("firstId");
    auto end = all.end();
    if (!firstId.empty())
        end = std::find_if(all.begin(), all.end(),
            [&](const DataItemPtr& m) { return !ChatRecords::messageIdBefore(m->getString("id"), firstId); });
    auto begin = end - std::min<std::ptrdiff_t>(pageSize, end - all.begin());
    std::vector<DataItemPtr> page(begin, end);
    detail->setString(begin != all.begin() && !page.empty() ? page.front()->getString("id") : std::string(), "firstId");
    detail->setString(chat->getString("name"), "groupName");
    detail->setInt(chat->getInt("groupType") == ChatRecords::kGroupTypeClass ? 1 : 0, "flag");
    return messagesReply(page, detail);
}

// The messages after "lastId" (all of them without a cursor).
DataResultPtr getNewMsg(ApiCall& call)
{
    DataResultPtr error;
    auto chat = namedChat(call, error);
    if (!chat || badCursor(call, "lastId", error))
        return error;
    std::string lastId = call.param("lastId");
    std::vector<DataItemPtr> fresh;
    for (auto& message : messagesOf(call, chat->getString("id")))
        if (lastId.empty() || ChatRecords::messageIdBefore(lastId, message->getString("id")))
            fresh.push_back(message);
    auto detail = DataItem::create();
    detail->setString(lastId, "lastId");
    return messagesReply(fresh, detail);
}

// The refusal when the caller already keeps as many messages in the
// conversation as one author may, else nullptr.
DataResultPtr messagesFull(ApiCall& call, const std::string& chatId)
{
    return refusalWhenFull(*call.school.collection(ChatRecords::kMessages), "sendUserId",
        call.user->getString("userId"), 1, "groupId", chatId);
}

// Keeps a message of the caller in the conversation; the time is shown only
// on the first message of a minute.
void addMessage(
    ApiCall& call, const DataItem& chat, int kind, const std::string& content, const DataItemArrayPtr& pictures)
{
    auto message = DataItem::create();
    message->setString(call.school.nextId(), "id");
    message->setString(chat.getString("id"), "groupId");
    message->setInt(kind, "type");
    message->setString(content, "content");
    if (kind == ChatRecords::kMessageVoice)
        message->setString(call.param("seconds"), "seconds");
    if (pictures->size() > 0)
        message->setDataItemArray(pictures->copy(), "pic");
    std::string minute = nowText().substr(11);
    auto earlier = messagesOf(call, chat.getString("id"));
    bool sameMinute = !earlier.empty() && earlier.back()->getString("createMinute") == minute;
    message->setString(sameMinute ? std::string() : minute, "createDateStr");
    message->setString(minute, "createMinute");
    message->setString(nowText(), "sentAt");
    message->setString(call.user->getString("userId"), "sendUserId");
    message->setString(call.user->getString("nickName"), "nickName");
    message->setString(call.user->getString("headImgUrl"), "headImgUrl");
    call.school.collection(ChatRecords::kMessages)->addObject(message);
    PushPayloads::chatMessage(call.push, call.school, chat, *message, ChatRecords::previewText(*message));
}

// Keeps the message and answers every message after "lastId", the sent one included.
DataResultPtr sendMsg(ApiCall& call)
{
    DataResultPtr error;
    auto chat = namedChat(call, error);
    if (!chat || badCursor(call, "lastId", error))
        return error;
    const std::string me = call.user->getString("userId");
    if (chat->getInt("groupType") == ChatRecords::kGroupTypePrivate
        && !mayMessage(call, me, ChatRecords::otherMember(*chat, me)))
        return notInTouch();
    std::string contentType = call.param("contentType");
    if (contentType.empty())
        return ApiReply::failure("缺少参数：contentType");
    int kind = call.intParam("contentType", 0);
    if (kind != ChatRecords::kMessageText && kind != ChatRecords::kMessageVideo && kind != ChatRecords::kMessageVoice)
        return ApiReply::failure("参数格式错误：contentType");
    std::string content = call.param("content");
    auto pictures = picturesFrom(call.param("imgUrls"));
    if (content.empty() && pictures->size() == 0)
        return ApiReply::failure("缺少参数：content");
    if (kind != ChatRecords::kMessageText && content.rfind("http://", 0) != 0 && content.rfind("https://", 0) != 0)
        return ApiReply::failure("参数格式错误：content");

    if (auto full = messagesFull(call, chat->getString("id")))
        return full;
    addMessage(call, *chat, kind, content, pictures);
    return getNewMsg(call);
}

// Whether the caller may send to chosen members of the group ("id"): the
// school's staff in a class or course group, and the owner of a group users made.
DataResultPtr getMass(ApiCall& call)
{
    const std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    const std::string me = call.user->getString("userId");
    auto chat = chatById(call, id);
    if (!chat || chat->getInt("groupType") == ChatRecords::kGroupTypePrivate || !ChatRecords::takesPart(*chat, me))
        return ApiReply::failure("您不在该群聊中");
    const int groupType = chat->getInt("groupType");
    const bool mass = (groupType == ChatRecords::kGroupTypeClass && isSchoolStaff(call, me))
        || (groupType == ChatRecords::kGroupTypeAdHoc && chat->getString("owner") == me);
    auto detail = DataItem::create();
    detail->setBool(mass, "isMass");
    return ApiReply::detail(detail);
}

// Whether the parent's child is in a class the teacher teaches.
bool teachesChildOf(ApiCall& call, const std::string& teacher, const std::string& parentId)
{
    auto parent = personById(call, parentId);
    const std::string classId = parent ? parent->getString("classId") : std::string();
    const auto& classes = call.school.classes();
    for (std::size_t i = 0; !classId.empty() && i < classes->size(); ++i) {
        auto klass = classes->getItem(i);
        if (klass && klass->getString("id") == classId && klass->matchesValue(teacher, "teacherId"))
            return true;
    }
    return false;
}

// Whether the two are friends, share a group chat (a class group counts),
// or the other is a parent of the caller's class.
bool mayMessage(ApiCall& call, const std::string& me, const std::string& other)
{
    if (areFriends(call, me, other) || teachesChildOf(call, me, other))
        return true;
    auto chats = call.school.collection(ChatRecords::kChats);
    for (std::size_t i = 0; i < chats->size(); ++i) {
        auto chat = chats->getItem(i);
        if (chat && chat->getInt("groupType") != ChatRecords::kGroupTypePrivate && ChatRecords::takesPart(*chat, me)
            && ChatRecords::takesPart(*chat, other))
            return true;
    }
    return false;
}

// The same text and pictures into the private conversation with each of
// "ids"; nothing is sent unless every one of them may be messaged.
DataResultPtr sendMsgToUser(ApiCall& call)
{
    const std::string me = call.user->getString("userId");
    std::vector<std::string> ids;
    const std::string joined = call.param("ids");
    for (std::size_t start = 0; start <= joined.size();) {
        auto comma = joined.find(',', start);
        std::string id = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (ids.empty())
        return ApiReply::failure("缺少参数：ids");
    std::string content = call.param("content");
    auto pictures = picturesFrom(call.param("imgUrls"));
    if (content.find_first_not_of(" \t\r\n") == std::string::npos && pictures->size() == 0)
        return ApiReply::failure("缺少参数：content");
    for (const auto& id : ids)
        if (id == me || !personById(call, id) || !mayMessage(call, me, id))
            return ApiReply::failure("参数格式错误：ids");
    for (const auto& id : ids)
        if (auto chat = existingPairChat(call, me, id))
            if (auto full = messagesFull(call, chat->getString("id")))
                return full;
    for (const auto& id : ids)
        addMessage(call, *pairChat(call, me, id), ChatRecords::kMessageText, content, pictures);
    return ApiReply::success("发送成功");
}

} // namespace

void addSnsOperations(OperationTable& table)
{
    table.add(ApiPath::sns::getMsgHome, Access::Session, getMsgHome);
    table.add(ApiPath::sns::getMsgList, Access::Session, getMsgList);
    table.add(ApiPath::sns::getNewMsg, Access::Session, getNewMsg);
    table.add(ApiPath::sns::sendMsg, Access::Session, sendMsg);
    table.add(ApiPath::sns::getMass, Access::Session, getMass);
    table.add(ApiPath::sns::sendMsgToUser, Access::Session, sendMsgToUser);
}
