#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Color.h"

#include <memory>
#include <string>

// The user's free-time windows for the running process, built from the
// do-not-disturb periods the server keeps and the user has switched on, and
// the look constants shared by cells and pages. One per environment; the
// first use of the shared instance asks the server for the periods.
class Setting : public std::enable_shared_from_this<Setting> {
public:
    Setting();
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    static std::shared_ptr<Setting> sharedSetting();

    // Class operations on the shared instance.
    static void updateFreeTime();
    static void setFreeTime(const DataItemArrayPtr& periods);
    static bool isFreeTime();

    static ui::Color themeColor();
    static ui::Color commonBGColorGray();
    static double commonLeftMargin() { return 12; }

    // Asks "util/getNoDisturbTime"; an error reply keeps the windows.
    void reloadFreeTime();
    // Rebuilds the windows from the periods switched on ("effect"); a period
    // whose end is not after its start runs over midnight. nullptr empties.
    void rebuildFreeTime(const DataItemArrayPtr& periods);
    // Whether the minute of the day lies in a window (both ends included).
    bool isFreeTimeAt(int minuteOfDay) const;

    // "H:mm" as minutes of the day; -1 for a missing or unreadable text.
    int minute(const std::string& text) const;
    // Appends the window [start, end].
    void freeTime(int start, int end);
    // The windows, records with the integers "startTime" and "endTime".
    const DataItemArrayPtr& freeTimes() const { return freeTimes_; }

private:
    DataItemArrayPtr freeTimes_;
    std::shared_ptr<class DataSilentLoader> loader_;
    bool started_ = false;
};
