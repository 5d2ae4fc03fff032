#pragma once

#include <string>
#include <vector>

class DataItem;

// The day's status of a child at the morning check, the words shown for it
// and the reasons offered with it.
namespace MorningCheckStatus {

enum Code : int {
    NotArrived = 0, // "未到"
    Healthy = 1, // "健康"
    Dose = 2, // "给药"
    Observe = 3, // "观察", with a reason
    SendBack = 4, // "劝回", with a reason
    Leave = 5, // "请假"
    RefusedSentBack = 6, // the family's medicine refused and the child sent home
};

// The status of a child record: "status" as a number or its decimal text; 0
// when missing or not a number.
int statusOf(const DataItem& record);
// The label of a code. Code 6 reads as sent home ("劝回"); codes the system
// does not know read "其他".
std::string label(int code);
// The reasons offered with a status: four for 3 and for 4, none otherwise.
const std::vector<std::string>& remarks(int code);
// The device's day now, "yyyy-MM-dd" in the calendar year, and the name of
// its weekday ("星期日" to "星期六").
std::string today();
std::string weekDay();
// The text that names a child in the day's tally.
std::string studentNo(const std::string& schoolId, const std::string& classId, const std::string& studentId);

} // namespace MorningCheckStatus
