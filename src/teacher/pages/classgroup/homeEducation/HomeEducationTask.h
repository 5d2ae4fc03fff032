#pragma once

#include "platform/ui/Color.h"

#include <optional>
#include <string>

class DataItem;

// The task record the server sends ("id", "name", "type", "status",
// "nickName", "taskContent", "doneCount", "undoneCount", "doneRate") and
// the status codes of an ordinary task. The client never builds one.
namespace HomeEducationTask {

// "type" 1: a home–school task, sent to the parents of the class, whose
// completion is counted; any other value is an ordinary task with one owner.
inline constexpr int kTypeHomeSchool = 1;
inline constexpr int kStatusNotAccepted = 1;
inline constexpr int kStatusInProgress = 2;
inline constexpr int kStatusDone = 3;

bool isHomeSchool(const DataItem& task);
// The status code 1, 2 or 3 ("status" as an integer or its decimal text);
// nullopt for a missing or unknown code.
std::optional<int> status(const DataItem& task);
// "未接受", "进行中", "已完成" for the codes 1 to 3.
std::string statusText(int code);
// The system red, the system orange, "#00d186".
ui::Color statusColor(int code);

} // namespace HomeEducationTask
