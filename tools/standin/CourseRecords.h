#pragma once

#include "OperationTable.h"

#include <string>

// The course provider's records: the courses of `courses.json`, the orders of
// `courseOrders.json` and the members of `courseStudents.json`,
// `courseParents.json` and `courseTeachers.json`, each carrying the
// "providerId" of the institution that owns it. A provider's account names
// its institution under "providerId"; other accounts own no courses.
namespace CourseRecords {

inline constexpr const char* kCourses = "courses";
inline constexpr const char* kOrders = "courseOrders";

// Course states: a new course waits to be published; the provider pauses a
// running course and opens a paused one; an ended course stays ended.
inline constexpr int kStatusDraft = 1;
inline constexpr int kStatusRunning = 2;
inline constexpr int kStatusPaused = 3;
inline constexpr int kStatusEnded = 4;
inline constexpr const char* kStatusDraftText = "未投放";
inline constexpr const char* kStatusRunningText = "投放中";
inline constexpr const char* kStatusPausedText = "已暂停";

// The caller's institution, "" for an account that is not a provider's.
std::string providerIdOf(const ApiCall& call);
// The course of that id when the caller's institution owns it, else nullptr.
DataItemPtr ownCourse(ApiCall& call, const std::string& id);
// Any course of that id, else nullptr.
DataItemPtr courseById(ApiCall& call, const std::string& id);
// The price as the service shows it ("¥1280"); "" without a price.
std::string priceText(const DataItem& course);

} // namespace CourseRecords
