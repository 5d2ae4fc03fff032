#pragma once

#include "kit/constant/DebugSwitch.h"

// The running count of live records and envelopes, logged under the kit's
// debug switch and its record-count or reply-count switch ("DEBUG: DataItem
// Count <init>: n", "DEBUG: DataItem Count <dealloc>: n", the same for
// DataResult). While every debug switch is off a record or envelope pays one
// flag read and nothing is counted.
class LiveRecordCount {
public:
    enum class Kind { DataItem, DataResult };

    static void created(Kind kind)
    {
        if (DebugSwitch::gateOpen()) [[unlikely]]
            changed(kind, 1);
    }
    static void released(Kind kind)
    {
        if (DebugSwitch::gateOpen()) [[unlikely]]
            changed(kind, -1);
    }

    // The live records or envelopes counted so far.
    static int count(Kind kind);

private:
    static void changed(Kind kind, int delta);
};
