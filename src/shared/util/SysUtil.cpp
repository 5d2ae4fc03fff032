/*
 * Turns a push payload into notifications inside the app and keeps one stored marker per message
 * type in the user defaults. A push is unwrapped, its "msg" text parsed, and each part it holds is
 * posted on its own, so one push can trigger several notifications. The class-group part is stored
 * before it is posted, so an observer that reads the marker back finds the new record. The
 * remaining methods hand a phone number or store page to the URL opener and supply a font.
 */
#include "SysUtil.h"

#include "UserInfo.h"

#include "kit/category/UIDevice+Hardware.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/services/PhoneNumber.h"
#include "platform/services/URLOpener.h"

namespace {

void post(const char* name, const DataItemPtr& object = nullptr)
{
    auto& centre = os::Environment::current().notificationCenter();
    if (object)
        centre.post(name, nullptr, object);
    else
        centre.post(name);
}

// Reading and writing both go through this mapping, so they agree on the key; nullptr makes either
// one do nothing.
const char* markerKey(std::int32_t type)
{
    if (type == SysUtil::kFeedbackType)
        return SysUtil::kFeedbackNewMessage;
    if (type == SysUtil::kClassGroupType)
        return SysUtil::kClassGroupNewMessage;
    return nullptr;
}

} // namespace

void SysUtil::processPushMessage(const DataItemPtr& map)
{
    if (!map || map->isEmpty())
        return;
    DataItemPtr payload = map;
    // Launch options wrap the notification one level deeper; a map without that key is taken as
    // the notification itself.
    if (DataItemPtr inner = map->getDataItem(kLaunchOptionsRemoteNotificationKey))
        payload = inner;
    const DataValue* msg = payload->find("msg");
    std::optional<std::string_view> text = msg ? msg->string() : std::nullopt;
    if (!text || text->empty())
        return;
    DataItemPtr record = DataItem::fromJSONString(*text);
    if (!record)
        return;

    // The flag is read from "message" when that item exists, otherwise from the record itself.
    DataItemPtr message = record->getDataItem("message");
    if ((message ? message : record)->getBool("msgHomePage"))
        post(kRefreshMessageNotify);

    if (DataItemPtr group = record->getDataItem("group"))
        post(kChangeGroupNameNotify, group);
    else if (!record->getString("updateGroupName").empty())
        post(kChangeGroupNameNotify, record);

    DataItemPtr classGroup = record->getDataItem("classGroup");
    if (classGroup && !classGroup->isEmpty()) {
        os::Environment::current().log().info("push: new class-group or feedback message");
        // The 0 is never used as a key here: the record is not empty, so its own "type" replaces
        // it. With type 9 it is stored under kFeedbackNewMessage.
        setClassGroupNewMessage(classGroup, 0);
        post(kClassGroupNewMessage, classGroup);
        post(kFeedbackNewMessage, classGroup);
    }
}

DataItemPtr SysUtil::getClassGroupNewMessage(std::int32_t type)
{
    const char* key = markerKey(type);
    if (!key)
        return nullptr;
    auto stored = os::Environment::current().userDefaults().stringForKey(key);
    return stored ? DataItem::fromJSONString(*stored) : nullptr;
}

void SysUtil::setClassGroupNewMessage(const DataItemPtr& record, std::int32_t type)
{
    // An empty record counts as none, so it clears the marker of the given type.
    bool present = record && !record->isEmpty();
    if (present)
        type = record->getInt("type");
    const char* key = markerKey(type);
    if (!key)
        return;
    auto& defaults = os::Environment::current().userDefaults();
    if (present)
        defaults.setString(record->toJSONString(), key);
    else
        defaults.removeObject(key);
}

void SysUtil::callPhone(const std::string& phone)
{
    // The one form of a number, its extension after a pause.
    std::string number = services::PhoneNumber::parse(phone).dialString();
    if (number.empty()) {
        Tips::showTipsAutoHidden("无电话号码");
        return;
    }
    // The number is shown with the question, so what is dialled is what was confirmed.
    Tips::showConfirm("您要拨打电话吗？\n" + number, [number] {
        // This runs only after the confirmation, on the lambda's own copy of the number.
        if (!Hardware::canCallTel()) {
            Tips::showTipsAutoHidden("当前设备不支持拨打电话");
            return;
        }
        services::URLOpener::shared().openURL("tel:" + number);
    });
}

void SysUtil::giveMark()
{
    const AppSettings& settings = AppSettings::current();
    services::URLOpener::shared().openURL(UserInfo::isProviderApp() ? settings.storePage : settings.parentStorePage);
}

ui::Font SysUtil::monospacedFont(double size)
{
    // Only the digits share one width; letters keep their own.
    return ui::Font::monospacedDigitSystemFont(size, ui::Font::Weight::Regular);
}
