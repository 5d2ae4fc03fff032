#include "HomeEducationTask.h"

#include "kit/data/model/DataItem.h"

#include <charconv>

bool HomeEducationTask::isHomeSchool(const DataItem& task)
{
    return task.getInt("type") == kTypeHomeSchool;
}

std::optional<int> HomeEducationTask::status(const DataItem& task)
{
    const std::string text = task.getString("status");
    int code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (code < kStatusNotAccepted || code > kStatusDone)
        return std::nullopt;
    return code;
}

std::string HomeEducationTask::statusText(int code)
{
    switch (code) {
    case kStatusNotAccepted:
        return "未接受";
    case kStatusInProgress:
        return "进行中";
    case kStatusDone:
        return "已完成";
    default:
        return {};
    }
}

ui::Color HomeEducationTask::statusColor(int code)
{
    switch (code) {
    case kStatusNotAccepted:
        return ui::Color::red();
    case kStatusInProgress:
        return ui::Color::orange();
    default:
        return ui::Color::hex(0x00d186);
    }
}
