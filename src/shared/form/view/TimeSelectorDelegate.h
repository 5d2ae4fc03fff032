#pragma once

class TimeSelector;

// Hears a TimeSelector's changes; the default answers nothing.
class TimeSelectorDelegate {
public:
    virtual ~TimeSelectorDelegate() = default;
    // After the field's date changed (editing began, or the wheel moved).
    virtual void onTimeSelectorChanged(TimeSelector& /*selector*/) { }
};
