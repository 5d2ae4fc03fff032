#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>
#include <string>

// The conversation screen as its message cells reach it (the list's
// controller, when it is one), and the row keys and message kinds the cells
// and the screen share.
class ChatDetailCellDelegate {
public:
    // A row of the user's own message that could not be sent; tapping its
    // mark sends it again.
    static constexpr const char* kSendFailedKey = "isSendFailed";
    // Message kinds ("type").
    enum : std::int32_t { kTypeSystem = 2, kTypeVideo = 3, kTypeVoice = 4 };

    virtual ~ChatDetailCellDelegate() = default;

    virtual void hiddenBottomKeyBoard() = 0;
    // Whose messages alone are shown; empty for everyone's.
    virtual const std::string& onlySeeUserId() const = 0;
    virtual void setOnlySeeUserId(const std::string& userId) = 0;
    // Sends a failed message's row again.
    virtual void resendFailedMessage(const DataItemPtr& row) = 0;
};
