#include "MorningCheckStatus.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/Clock.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"

#include <charconv>
#include <ctime>

namespace MorningCheckStatus {

int statusOf(const DataItem& record)
{
    const std::string text = record.getString("status");
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return 0;
    return value;
}

std::string label(int code)
{
    switch (code) {
    case NotArrived:
        return "未到";
    case Healthy:
        return "健康";
    case Dose:
        return "给药";
    case Observe:
        return "观察";
    case SendBack:
    case RefusedSentBack:
        return "劝回";
    case Leave:
        return "请假";
    default:
        return "其他";
    }
}

const std::vector<std::string>& remarks(int code)
{
    static const std::vector<std::string> observe { "心情不好", "清洁卫生", "大病初愈", "其他原因" };
    static const std::vector<std::string> sendBack { "感冒症状严重", "手足口疫严重", "疑似传染病源", "其他原因" };
    static const std::vector<std::string> none;
    if (code == Observe)
        return observe;
    if (code == SendBack)
        return sendBack;
    return none;
}

std::string today()
{
    const double now = os::Environment::current().clock().wallTime();
    return os::DateFormatter::format(os::DateFormatter::fromMillis(now * 1000), "yyyy-MM-dd", { .rootLocale = true });
}

std::string weekDay()
{
    static const char* const names[] = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    const std::time_t now = std::time_t(os::Environment::current().clock().wallTime());
    std::tm local {};
    localtime_r(&now, &local);
    return names[local.tm_wday % 7];
}

std::string studentNo(const std::string& schoolId, const std::string& classId, const std::string& studentId)
{
    return schoolId + classId + studentId;
}

} // namespace MorningCheckStatus
