// The activation report and version check, push registration, the crash
// report and the do-not-disturb periods.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CheckText.h"
#include "DemoSchool.h"
#include "StandinServer.h"

#include "kit/app/NativeApi.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <optional>

namespace {

using Access = OperationTable::Access;

// Checked only when a period is added: a user who holds 19 may add one more, one who holds 20 is
// refused.
constexpr std::size_t kMaxPeriods = 20;
constexpr const char* kDownloadUrl = "https://www.quillmere.example/download";

// Answers whether the registration's checks hold and stores nothing. The push id and the device
// token are each checked with the same uuid, joiner and suffix from the options, so a client must
// build both checks by one rule.
DataResultPtr addRegTarget(ApiCall& call)
{
    const StandinOptions& options = call.options;
    std::string uuid = call.param("uuid");
    std::string regId = call.param("regId");
    if (regId.empty())
        return ApiReply::failure("推送注册号不能为空");
    if (call.param("regCheck") != CheckText::pushCheck(uuid, options.pushCheckJoin, options.pushCheckSuffix, regId))
        return ApiReply::failure("推送注册校验失败");
    // The device token is optional: an empty one skips its check, while one that is sent must
    // carry a matching "deviceTokenCheck" or the whole registration is refused.
    std::string deviceToken = call.param("deviceToken");
    if (!deviceToken.empty()
        && call.param("deviceTokenCheck")
            != CheckText::pushCheck(uuid, options.pushCheckJoin, options.pushCheckSuffix, deviceToken))
        return ApiReply::failure("推送注册校验失败");
    return ApiReply::success();
}

// The version record of an offered or required upgrade, one version above
// the client's ("version" of the common query).
DataItemPtr upgradeRecord(const ApiCall& call)
{
    // The offer is relative to the caller, so it is newer for whichever client asks. A client at
    // version 41 gets "versionCode" 42, with "compatible" 42 when the upgrade is forced and 0 when
    // it is only offered.
    int running = call.intParam("version", 100);
    int newest = running + 1;
    auto record = DataItem::create();
    record->setInt(newest, "versionCode");
    record->setInt(call.options.forceUpgrade ? newest : 0, "compatible");
    record->setString(kDownloadUrl, "packageAdUrl");
    record->setString("发现新版本", "updateTitle");
    record->setString("新版本优化了晨检扫码的速度，修复了消息列表偶尔不刷新的问题。", "updateContent");
    return record;
}

// Checks the activation form ("data", "datacheck") and answers the report
// object, or a failure envelope.
std::optional<DataItemPtr> activationReport(const ApiCall& call, DataResultPtr& failure)
{
    // An empty optional means that `failure` has been set, and callers return it as it is. On
    // success `failure` is left untouched.
    std::string data = call.param("data");
    if (data.empty()) {
        failure = ApiReply::failure("缺少激活数据");
        return std::nullopt;
    }
    // The check covers the text exactly as it was received, so it is compared before parsing; JSON
    // written out again could differ in spacing or key order.
    if (call.param("datacheck") != CheckText::saltedCheck(data, call.options.activationDataSalt)) {
        failure = ApiReply::failure("激活数据校验失败");
        return std::nullopt;
    }
    auto report = DataItem::fromJSONString(data);
    if (report->isEmpty()) {
        failure = ApiReply::failure("激活数据格式错误");
        return std::nullopt;
    }
    // Tested by key, not by value: a report without "deviceToken" passes, but one that has the
    // key, even with an empty value, needs a matching "tokenVerify".
    if (report->hasKey("deviceToken")
        && report->getString("tokenVerify")
            != CheckText::saltedCheck(report->getString("deviceToken"), call.options.activationTokenSalt)) {
        failure = ApiReply::failure("推送令牌校验失败");
        return std::nullopt;
    }
    return report;
}

DataResultPtr trackActive(ApiCall& call)
{
    DataResultPtr failure;
    auto report = activationReport(call, failure);
    if (!report)
        return failure;
    std::string guid = (*report)->getString("guid");
    // Only the length decides whether the client's guid is kept. With any other length, including
    // none, the id comes from the school by uuid, taking the report's own uuid first and the
    // request parameter when that is empty.
    if (guid.size() != 32) {
        std::string uuid = (*report)->getString("uuid");
        guid = call.school.installIdFor(uuid.empty() ? call.param("uuid") : uuid);
    }
    auto detail = DataItem::create();
    detail->setString(guid, "guid");
    detail->setString(call.options.trustedDomains, "app_trusted_domains");
    // Without either option the "appVersion" key is left out altogether, not sent empty.
    if (call.options.offerUpgrade || call.options.forceUpgrade)
        detail->setDataItem(upgradeRecord(call), "appVersion");
    return ApiReply::detail(detail);
}

// The report has to pass the same checks as for activation, but its contents are not used: the
// answer depends on the options and the request's version.
DataResultPtr checkVersion(ApiCall& call)
{
    DataResultPtr failure;
    if (!activationReport(call, failure))
        return failure;
    auto detail = DataItem::create();
    if (call.options.offerUpgrade || call.options.forceUpgrade)
        detail->setDataItem(upgradeRecord(call), "appVersion");
    return ApiReply::detail(detail);
}

// Reads nothing from the call and keeps nothing, so whatever report is sent gets a success.
DataResultPtr crashReport(ApiCall&)
{
    return ApiReply::success();
}

// A time of day as "H:mm" (0:00 to 24:00).
bool isClockTime(const std::string& text)
{
    // The colon may follow one or two characters and exactly two must come after it: "9:05" has
    // its colon at 1 and a size of 4, while "12:5" fails on size.
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return false;
    // Runs before the conversions so that std::stoi sees only one or two digits and cannot throw.
    // A second colon is refused here too.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != colon && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    int hours = std::stoi(text.substr(0, colon));
    int minutes = std::stoi(text.substr(colon + 1));
    // 24:00 is accepted as the end of the day, while 24:01 and 9:60 are not.
    return minutes < 60 && (hours < 24 || (hours == 24 && minutes == 0));
}

DataResultPtr getNoDisturbTime(ApiCall& call)
{
    return ApiReply::rows(call.school.noDisturbTimes(call.user->getString("userId")));
}

// Start and end are checked separately and never compared, so a period over midnight such as 22:00
// to 7:00 is accepted.
DataResultPtr newNoDisturbTime(ApiCall& call)
{
    std::string start = call.param("startTime");
    std::string end = call.param("endTime");
    if (!isClockTime(start) || !isClockTime(end))
        return ApiReply::failure("请选择正确的时间");
    auto periods = call.school.noDisturbTimes(call.user->getString("userId"));
    if (periods->size() >= kMaxPeriods)
        return ApiReply::failure("免打扰时间段已达上限");
    // Added straight to the list the school handed out, with no write back; this relies on that
    // list being the kept one. A new period is in effect at once.
    periods->addObject(DataItem::fromDictionary(
        { { "id", call.school.nextId() }, { "startTime", start }, { "endTime", end }, { "effect", true } }));
    return ApiReply::success("添加成功");
}

DataResultPtr setNoDisturbTime(ApiCall& call)
{
    auto periods = call.school.noDisturbTimes(call.user->getString("userId"));
    auto period = periods->firstItemMatchesValue(call.param("id"), "id");
    if (!period || call.param("id").empty())
        return ApiReply::failure("免打扰时间段不存在");
    std::string start = call.param("startTime");
    std::string end = call.param("endTime");
    // An empty time means "leave as it is". Both times are checked before either is written, so a
    // bad end time cannot leave a period with only its start changed.
    if ((!start.empty() && !isClockTime(start)) || (!end.empty() && !isClockTime(end)))
        return ApiReply::failure("请选择正确的时间");
    if (!start.empty())
        period->setString(start, "startTime");
    if (!end.empty())
        period->setString(end, "endTime");
    // Tested by key because false is a real setting here; a request without "effect" keeps the
    // current one.
    if (call.params->hasKey("effect"))
        period->setBool(call.params->getBool("effect"), "effect");
    return ApiReply::success("设置成功");
}

DataResultPtr delNoDisturbTime(ApiCall& call)
{
    auto periods = call.school.noDisturbTimes(call.user->getString("userId"));
    // An empty id is never looked up, so it cannot match a period whose id is empty.
    auto period = call.param("id").empty() ? nullptr : periods->firstItemMatchesValue(call.param("id"), "id");
    if (!period)
        return ApiReply::failure("免打扰时间段不存在");
    periods->removeObject(DataValue(period));
    return ApiReply::success("删除成功");
}

} // namespace

// The period handlers use call.user without a check, so they must stay registered with Session
// access. The Open ones do not touch it.
void addUtilOperations(OperationTable& table)
{
    table.add(ApiPath::util::addRegTarget, Access::Open, addRegTarget);
    table.add(NativeApi::kTrackActivePath, Access::Open, trackActive);
    table.add(NativeApi::kCheckVersionPath, Access::Open, checkVersion);
    table.add(NativeApi::kCrashReportPath, Access::Open, crashReport);
    table.add(ApiPath::util::getNoDisturbTime, Access::Session, getNoDisturbTime);
    table.add(ApiPath::util::newNoDisturbTime, Access::Session, newNoDisturbTime);
    table.add(ApiPath::util::setNoDisturbTime, Access::Session, setNoDisturbTime);
    table.add(ApiPath::util::delNoDisturbTime, Access::Session, delNoDisturbTime);
}
