#pragma once

#include "OperationTable.h"

#include <cstddef>
#include <string>

// What several server modules of the stand-in share: the school check, the
// time stamp of new records, pictures sent as addresses, rows shown to some
// users only, and posts as a user sees them.

// News (type 1) and activities (type 2) of the "posts" collection.
inline constexpr int kPostTypeNews = 1;
inline constexpr int kPostTypeActivity = 2;

// A school-scoped operation names the user's own school, or none, and the
// user is on that school's staff.
bool ownSchool(const ApiCall& call);
DataResultPtr notYourSchool();
// The time now as the service writes it ("2026-12-14 08:30").
std::string nowText();
// "imgUrls" is the comma-separated list of uploaded picture addresses; the
// http(s) ones become {"imgUrl": ...} records (at most nine).
DataItemArrayPtr picturesFrom(const std::string& imgUrls);
// A row of the data that lists who sees it under a key (a row without the
// list is everyone's): a copy without the list when the viewer is on it,
// else nullptr.
DataItemPtr shownTo(const DataItem& row, const char* listKey, const std::string& viewer);
// A post as the user sees it: whether they may delete it, and what a share
// of a news post carries; the author and enrolment counts stay on the server.
DataItemPtr postForUser(const DataItem& post, const ApiCall& call);
// The posts of a type as the user sees them, newest first.
DataItemArrayPtr postsOfType(const ApiCall& call, int type);
// The school's classes, the caller's own first (a class teacher's session
// takes the first class as theirs).
DataResultPtr schoolClasses(ApiCall& call);
// The school of the session with its classes, as the class picker reads it:
// one record {"id", "value": the school's name, "list": the classes as
// {"id", "value", "name", "gradeName"}, the caller's own class first}.
DataResultPtr schoolsWithClasses(ApiCall& call);
// A person the service knows: a member of staff ("users"), a parent
// ("parents") or a member of a provider's course ("courseParents",
// "courseTeachers"), as {"id", "name", "nickName", "headImgUrl", "phone"};
// nullptr for anyone else.
DataItemPtr personById(ApiCall& call, const std::string& id);
// Whether `other` is among the friends of `owner` (the "friends" collection).
bool areFriends(ApiCall& call, const std::string& owner, const std::string& other);
// Records one author keeps in one collection (or on one record, for the
// comments on a post) at most. Memory is bounded by refusing the write past
// it, never by dropping a record someone else wrote: what was answered as
// saved stays.
inline constexpr std::size_t kMaxRecordsPerAuthor = 500;
// The refusal when `adding` more records would leave the author keeping more
// than kMaxRecordsPerAuthor records of the list (those whose `authorKey` is
// the author and, with a `targetKey`, whose `targetKey` is `target`: one
// conversation's messages), else nullptr.
DataResultPtr refusalWhenFull(const DataItemArray& records, const std::string& authorKey, const std::string& author,
    std::size_t adding = 1, const std::string& targetKey = {}, const std::string& target = {});
// Whose bound an uploaded picture counts against: the caller, or the phone
// proof of a registration that has no account yet.
std::string uploadKeeper(const ApiCall& call);
