// Sign-in and sign-out, the user's profile, the activation report and
// version check, push registration, do-not-disturb periods, picture uploads
// and the application's share record.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CheckText.h"
#include "DemoSchool.h"
#include "PngPicture.h"
#include "SessionStore.h"
#include "StandinServer.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <optional>

namespace {

using Access = OperationTable::Access;

constexpr std::size_t kMaxUploadBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxPeriods = 20;
constexpr const char* kDownloadUrl = "https://www.quillmere.example/download";

DataResultPtr login(ApiCall& call)
{
    std::string phone = NSStringMisc::trim(call.param("phone"));
    std::string password = call.param("password");
    if (phone.empty())
        return ApiReply::failure("手机号不能为空");
    if (password.empty())
        return ApiReply::failure("密码不能为空");
    auto user = call.school.userByPhone(phone);
    if (!user || user->getString("password") != password)
        return ApiReply::failure("手机号或密码错误");
    auto record = call.school.publicRecord(*user);
    record->setString(call.sessions.open(user->getString("userId")), "userToken");
    return ApiReply::detail(record, "登录成功");
}

// Always succeeds: a client that signs out with a stale pair must not be sent
// back into the relogin road.
DataResultPtr logout(ApiCall& call)
{
    if (call.user)
        call.sessions.close(call.param("userToken"));
    return ApiReply::success("已退出登录");
}

DataResultPtr getUserInfo(ApiCall& call)
{
    return ApiReply::detail(call.school.publicRecord(*call.user));
}

DataResultPtr addRegTarget(ApiCall& call)
{
    const StandinOptions& options = call.options;
    std::string uuid = call.param("uuid");
    std::string regId = call.param("regId");
    if (regId.empty())
        return ApiReply::failure("推送注册号不能为空");
    if (call.param("regCheck") != CheckText::pushCheck(uuid, options.pushCheckJoin, options.pushCheckSuffix, regId))
        return ApiReply::failure("推送注册校验失败");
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
    std::string data = call.param("data");
    if (data.empty()) {
        failure = ApiReply::failure("缺少激活数据");
        return std::nullopt;
    }
    if (call.param("datacheck") != CheckText::saltedCheck(data, call.options.activationDataSalt)) {
        failure = ApiReply::failure("激活数据校验失败");
        return std::nullopt;
    }
    auto report = DataItem::fromJSONString(data);
    if (report->isEmpty()) {
        failure = ApiReply::failure("激活数据格式错误");
        return std::nullopt;
    }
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
    if (guid.size() != 32) {
        std::string uuid = (*report)->getString("uuid");
        guid = call.school.installIdFor(uuid.empty() ? call.param("uuid") : uuid);
    }
    auto detail = DataItem::create();
    detail->setString(guid, "guid");
    detail->setString(call.options.trustedDomains, "app_trusted_domains");
    if (call.options.offerUpgrade || call.options.forceUpgrade)
        detail->setDataItem(upgradeRecord(call), "appVersion");
    return ApiReply::detail(detail);
}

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

// A time of day as "H:mm" (0:00 to 24:00).
bool isClockTime(const std::string& text)
{
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != colon && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    int hours = std::stoi(text.substr(0, colon));
    int minutes = std::stoi(text.substr(colon + 1));
    return minutes < 60 && (hours < 24 || (hours == 24 && minutes == 0));
}

DataResultPtr getNoDisturbTime(ApiCall& call)
{
    return ApiReply::rows(call.school.noDisturbTimes(call.user->getString("userId")));
}

DataResultPtr newNoDisturbTime(ApiCall& call)
{
    std::string start = call.param("startTime");
    std::string end = call.param("endTime");
    if (!isClockTime(start) || !isClockTime(end))
        return ApiReply::failure("请选择正确的时间");
    auto periods = call.school.noDisturbTimes(call.user->getString("userId"));
    if (periods->size() >= kMaxPeriods)
        return ApiReply::failure("免打扰时间段已达上限");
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
    if ((!start.empty() && !isClockTime(start)) || (!end.empty() && !isClockTime(end)))
        return ApiReply::failure("请选择正确的时间");
    if (!start.empty())
        period->setString(start, "startTime");
    if (!end.empty())
        period->setString(end, "endTime");
    if (call.params->hasKey("effect"))
        period->setBool(call.params->getBool("effect"), "effect");
    return ApiReply::success("设置成功");
}

DataResultPtr delNoDisturbTime(ApiCall& call)
{
    auto periods = call.school.noDisturbTimes(call.user->getString("userId"));
    auto period = call.param("id").empty() ? nullptr : periods->firstItemMatchesValue(call.param("id"), "id");
    if (!period)
        return ApiReply::failure("免打扰时间段不存在");
    periods->removeObject(DataValue(period));
    return ApiReply::success("删除成功");
}

DataResultPtr getImageUrl(ApiCall& call)
{
    const UploadedFile* image = call.file("image");
    if (!image || image->bytes.empty())
        return ApiReply::failure("请选择要上传的图片");
    if (image->bytes.size() > kMaxUploadBytes)
        return ApiReply::failure("图片不能超过4MB");
    if (!PngPicture::contentType(image->bytes).starts_with("image/"))
        return ApiReply::failure("只能上传图片");
    std::string address = call.school.baseUrl() + "/img/" + call.school.addUpload(image->bytes) + ".png";
    return ApiReply::detail(DataItem::fromDictionary({ { "imgUrl", address }, { "thumbnailUrl", address } }));
}

DataResultPtr sendAppToFriend(ApiCall& call)
{
    return ApiReply::detail(DataItem::fromDictionary({
        { "shareSubject", "推荐你使用Orvalis" },
        { "shareContent", "晨检、班级群、家校沟通，一个应用全搞定。" },
        { "shareUrl", kDownloadUrl },
        { "shareIconUrl", call.school.schoolLogoUrl() },
    }));
}

DataResultPtr crashReport(ApiCall&)
{
    return ApiReply::success();
}

} // namespace

void addAccountOperations(OperationTable& table)
{
    table.add("user/login", Access::Open, login);
    table.add("user/logout", Access::Open, logout);
    table.add("user/getUserInfo", Access::Session, getUserInfo);
    table.add("util/addRegTarget", Access::Open, addRegTarget);
    table.add("util/trackActive", Access::Open, trackActive);
    table.add("util/checkVersion", Access::Open, checkVersion);
    table.add("util/track_client_active.php", Access::Open, crashReport);
    table.add("util/getNoDisturbTime", Access::Session, getNoDisturbTime);
    table.add("util/newNoDisturbTime", Access::Session, newNoDisturbTime);
    table.add("util/setNoDisturbTime", Access::Session, setNoDisturbTime);
    table.add("util/delNoDisturbTime", Access::Session, delNoDisturbTime);
    table.add("upload/getImageUrl", Access::Session, getImageUrl);
    table.add("share/sendAppToFriend", Access::Open, sendAppToFriend);
}
