#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Font.h"

#include <cstdint>
#include <string>

// System utilities of the shell: turns remote-notification payloads into the
// app's own notifications, keeps the last class-group and feedback message
// markers in the user defaults, places phone calls after a confirmation,
// opens this edition's rating page and picks a font with equal-width digits.
class SysUtil {
public:
    SysUtil() = delete;

    // Posted by `processPushMessage`.
    static constexpr const char* kRefreshMessageNotify = "RefreshMessageNotify";
    static constexpr const char* kChangeGroupNameNotify = "ChangeGroupNameNotify";
    // Also the user-default keys of the two markers.
    static constexpr const char* kClassGroupNewMessage = "ClassGroupNewMessage";
    static constexpr const char* kFeedbackNewMessage = "FeedbackNewMessage";
    static constexpr std::int32_t kClassGroupType = 8;
    static constexpr std::int32_t kFeedbackType = 9;
    // The key under which launch options carry the notification that started the app.
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "launchOptionsRemoteNotification";

    // Reads the JSON text under "msg" (of the map, or of the notification
    // inside launch options) and posts what it asks for, synchronously.
    // Anything malformed is dropped without a message.
    static void processPushMessage(const DataItemPtr& map);
    // The stored marker of type 8 or 9; nullptr when none or another type.
    static DataItemPtr getClassGroupNewMessage(std::int32_t type);
    // A non-empty record's own "type" decides the key; no record clears the
    // marker of the type given. Types other than 8 and 9 store nothing.
    static void setClassGroupNewMessage(const DataItemPtr& record, std::int32_t type);

    // Confirms, then dials. Only digits and "+*#," reach the dialler.
    static void callPhone(const std::string& phone);
    // Opens this edition's page in the package store.
    static void giveMark();
    static ui::Font monospacedFont(double size);
};
