/*
 * Reads conversations and their messages from the school's collections and derives what a chat
 * list shows. Messages are matched to a chat by "groupId" and ordered by id, not by their place in
 * the collection. The time helpers build on each other: sentAt finds a stamp with or without a
 * year, listTime shortens it for display and fullTime completes it for comparison. Nothing here
 * changes a record.
 */
#include "ChatRecords.h"

#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

namespace ChatRecords {

bool takesPart(const DataItem& chat, const std::string& userId)
{
    auto users = chat.getDataItemArray("users");
    // The null test sits in the loop condition, so a chat without a "users" list has no members.
    for (std::size_t i = 0; users && i < users->size(); ++i)
        if (users->getString(i) == userId)
            return true;
    return false;
}

bool messageIdBefore(const std::string& a, const std::string& b)
{
    // Comparing length first gives numeric order without parsing: "99" comes before "100", though
    // plain text order says otherwise. This holds only for ids without leading zeros.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

DataItemPtr latestMessage(ApiCall& call, const std::string& chatId)
{
    DataItemPtr latest;
    auto all = call.school.collection(kMessages);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto message = all->getItem(i);
        if (!message || message->getString("groupId") != chatId)
            continue;
        // The whole collection is scanned because its order is not relied on.
        if (!latest || messageIdBefore(latest->getString("id"), message->getString("id")))
            latest = message;
    }
    return latest;
}

std::string sentAt(ApiCall& call, const DataItem& message)
{
    // A message's own full stamp wins; the search below is only for messages without one.
    if (std::string stamp = message.getString("sentAt"); !stamp.empty())
        return stamp;
    // The demo's messages carry their time on the first of a run only.
    const std::string id = message.getString("id");
    std::string heading;
    std::string headingId;
    auto all = call.school.collection(kMessages);
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto other = all->getItem(i);
        if (!other || other->getString("groupId") != message.getString("groupId"))
            continue;
        const std::string otherId = other->getString("id");
        const std::string stamp = other->getString("createDateStr");
        // Skips entries without a stamp, those later than the message and those older than the
        // heading found so far. If ids 5 and 9 carry stamps, message 7 takes the stamp of 5 and
        // message 9 its own.
        if (stamp.empty() || messageIdBefore(id, otherId)
            || (!headingId.empty() && messageIdBefore(otherId, headingId)))
            continue;
        heading = stamp;
        headingId = otherId;
    }
    return heading;
}

std::string listTime(const std::string& stamp)
{
    const std::string today = nowText().substr(0, 10);
    // Sixteen characters are the form with a year: today's "2024-05-06 08:30" becomes "08:30",
    // another day's becomes "05-06".
    if (stamp.size() == today.size() + 6)
        return stamp.compare(0, today.size(), today) == 0 ? stamp.substr(11) : stamp.substr(5, 5);
    // Eleven characters are the form without a year, so only month and day are compared with
    // today.
    if (stamp.size() == 11)
        return stamp.compare(0, 5, today.substr(5)) == 0 ? stamp.substr(6) : stamp.substr(0, 5);
    return stamp;
}

std::string fullTime(const std::string& stamp)
{
    if (stamp.size() != 11)
        return stamp;
    const std::string now = nowText();
    std::string full = now.substr(0, 5) + stamp;
    // A day later than today must belong to last year: on 2025-01-03, "12-30 08:15" first becomes
    // "2025-12-30 08:15" and then "2024-12-30 08:15". Only the ten date characters are compared,
    // so a later hour today keeps this year.
    if (full.compare(0, 10, now, 0, 10) > 0)
        full = std::to_string(std::stoi(now.substr(0, 4)) - 1) + "-" + stamp;
    return full;
}

std::string previewText(const DataItem& message)
{
    switch (message.getInt("type")) {
    case kMessageVideo:
        return "[视频]";
    case kMessageVoice:
        return "[语音]";
    default:
        break;
    }
    std::string content = message.getString("content");
    // A message that is neither video nor voice and has no text is shown as a picture.
    return content.empty() ? std::string("[图片]") : content;
}

std::string otherMember(const DataItem& chat, const std::string& me)
{
    auto users = chat.getDataItemArray("users");
    // The first member who is not the given user is returned, so the answer is only definite for a
    // chat of two.
    for (std::size_t i = 0; users && i < users->size(); ++i)
        if (users->getString(i) != me)
            return users->getString(i);
    return "";
}

} // namespace ChatRecords
