#pragma once

#include "OperationTable.h"

#include <string>

// The conversations of `chats.json` and their messages of
// `chatMessages.json`: class and course groups (1), groups users made (3) and
// the private chat of two people (4), each listing its members under "users".
// The message home's chat rows are read from these records, so a row shows
// what its conversation holds.
namespace ChatRecords {

inline constexpr const char* kChats = "chats";
inline constexpr const char* kMessages = "chatMessages";

inline constexpr int kGroupTypeClass = 1;
inline constexpr int kGroupTypeFamily = 2;
inline constexpr int kGroupTypeAdHoc = 3;
inline constexpr int kGroupTypePrivate = 4;

// Message kinds: text (with pictures), a system line, a video, a voice.
inline constexpr int kMessageText = 1;
inline constexpr int kMessageSystem = 2;
inline constexpr int kMessageVideo = 3;
inline constexpr int kMessageVoice = 4;

bool takesPart(const DataItem& chat, const std::string& userId);
// Message ids are decimal numbers that grow with time.
bool messageIdBefore(const std::string& a, const std::string& b);
// The newest message of the conversation, or nullptr.
DataItemPtr latestMessage(ApiCall& call, const std::string& chatId);
// When the message was sent, "yyyy-MM-dd HH:mm" for a message sent while
// the server runs, else the "MM-dd HH:mm" that heads its run of messages in
// the conversation; "" when the data names none.
std::string sentAt(ApiCall& call, const DataItem& message);
// A time of `sentAt` as a list of conversations shows it: the hour and
// minute of today, else the day ("MM-dd").
std::string listTime(const std::string& stamp);
// A time of `sentAt` as "yyyy-MM-dd HH:mm", so times compare as texts: one
// without a year is the latest such day that is not after today; "" stays "".
std::string fullTime(const std::string& stamp);
// A message as one line of a list: its text, or "[图片]", "[视频]", "[语音]".
std::string previewText(const DataItem& message);
// The other member of a private chat, or "".
std::string otherMember(const DataItem& chat, const std::string& me);

} // namespace ChatRecords
