#include "Setting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUtil.h"
#include "shared/libs/VoiceLib/NSDate+Utils.h"

#include <chrono>

namespace {

constexpr int kMinutesPerDay = 1440;

void logLine(const std::string& message)
{
    os::Environment::current().log().info(message);
}

// Leading blanks skipped, then the leading digits; no digits give 0. Values
// that would not fit are held at a bound no time of day reaches.
int integerValue(const std::string& part)
{
    std::size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || part[i] == '\t' || part[i] == '\n' || part[i] == '\r'))
        ++i;
    long long value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = value * 10 + (part[i] - '0');
        if (value > 1000000)
            value = 1000000;
    }
    return static_cast<int>(value);
}

int currentMinuteOfDay()
{
    const double wall = os::Environment::current().clock().wallTime();
    const auto date = NSDateUtils::Date(
        std::chrono::duration_cast<NSDateUtils::Date::duration>(std::chrono::duration<double>(wall)));
    return NSDateUtils::hour(date) * 60 + NSDateUtils::minute(date);
}

} // namespace

Setting::Setting()
    : freeTimes_(DataItemArray::create())
{
}

std::shared_ptr<Setting> Setting::sharedSetting()
{
    auto setting = os::Environment::current().singleton<Setting>();
    if (!setting->started_) {
        setting->started_ = true;
        setting->reloadFreeTime();
    }
    return setting;
}

void Setting::updateFreeTime()
{
    sharedSetting()->reloadFreeTime();
}

void Setting::setFreeTime(const DataItemArrayPtr& periods)
{
    sharedSetting()->rebuildFreeTime(periods);
}

bool Setting::isFreeTime()
{
    return sharedSetting()->isFreeTimeAt(currentMinuteOfDay());
}

ui::Color Setting::themeColor()
{
    return ui::Color::hex(0x00D186);
}

ui::Color Setting::commonBGColorGray()
{
    return ui::Color::hex(0xEFEFF4);
}

void Setting::reloadFreeTime()
{
    loader_ = ApiUtil::getNoDisturbTimeCB(
        os::bindWeak(this, [](Setting& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (!result)
                return;
            if (result->hasError()) {
                logLine(result->message());
                return;
            }
            self.rebuildFreeTime(result->items());
        }));
}

void Setting::rebuildFreeTime(const DataItemArrayPtr& periods)
{
    freeTimes_->clear();
    if (!periods)
        return;
    for (std::size_t i = 0; i < periods->size(); ++i) {
        auto period = periods->getItem(i);
        if (!period || !period->getBool("effect"))
            continue;
        const int end = minute(period->getString("endTime"));
        const int start = minute(period->getString("startTime"));
        if (start < 0 || end < 0)
            continue;
        if (end <= start) {
            freeTime(start, kMinutesPerDay);
            freeTime(0, end);
        } else {
            freeTime(start, end);
        }
    }
}

bool Setting::isFreeTimeAt(int minuteOfDay) const
{
    for (std::size_t i = 0; i < freeTimes_->size(); ++i) {
        auto window = freeTimes_->getItem(i);
        if (window && window->getInt("startTime") <= minuteOfDay && minuteOfDay <= window->getInt("endTime"))
            return true;
    }
    return false;
}

int Setting::minute(const std::string& text) const
{
    if (text.empty()) {
        logLine("免打扰时间为空.");
        return -1;
    }
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        logLine(text);
        return -1;
    }
    const auto next = text.find(':', colon + 1);
    const std::string hours = text.substr(0, colon);
    const std::string minutes
        = text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    return integerValue(hours) * 60 + integerValue(minutes);
}

void Setting::freeTime(int start, int end)
{
    auto window = DataItem::create();
    window->setInt(start, "startTime");
    window->setInt(end, "endTime");
    freeTimes_->addObject(window);
}
