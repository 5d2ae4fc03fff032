#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>
#include <string>

// The conversation screen as its message cells reach it (the list's
// controller, when it is one), and the message kinds the cells and the
// screen share.
class ChatDetailCellDelegate {
public:
    // Message kinds ("type").
    enum : std::int32_t { kTypeSystem = 2, kTypeVideo = 3, kTypeVoice = 4 };

    virtual ~ChatDetailCellDelegate() = default;

    virtual void hiddenBottomKeyBoard() = 0;
    // Whose messages alone are shown; empty for everyone's.
    virtual const std::string& onlySeeUserId() const = 0;
    virtual void setOnlySeeUserId(const std::string& userId) = 0;
};
