#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {
class Timer;
}
namespace ui {
class Label;
}

// A red label counting seconds down to zero, then calling back. Its labels
// and lists are plain fields, empty until set from outside.
class CountDownView : public ui::View {
public:
    using TimerStopBlock = std::function<void()>;

    explicit CountDownView(const ui::Rect& frame = {});
    ~CountDownView() override;
    std::string className() const override { return "CountDownView"; }

    // The one shared instance, made on first use.
    static std::shared_ptr<CountDownView> shareCountDown();
    static std::shared_ptr<CountDownView> create(const ui::Rect& frame = {});

    std::int64_t timestamp() const { return timestamp_; }
    // Stores the count; a count other than zero starts the one-second step.
    void setTimestamp(std::int64_t timestamp);
    // Shows the seconds within the minute of `timestamp` on `secondsLabel`.
    void getDetailTimeWithTimestamp(std::int64_t timestamp);

    const TimerStopBlock& timerStopBlock() const { return timerStopBlock_; }
    void setTimerStopBlock(TimerStopBlock block) { timerStopBlock_ = std::move(block); }
    const std::string& backgroundImageName() const { return backgroundImageName_; }
    virtual void setBackgroundImageName(const std::string& name) { backgroundImageName_ = name; }

    virtual std::shared_ptr<ui::Label> dayLabel() { return dayLabel_; }
    virtual std::shared_ptr<ui::Label> hourLabel() { return hourLabel_; }
    virtual std::shared_ptr<ui::Label> minuesLabel() { return minuesLabel_; }
    virtual std::shared_ptr<ui::Label> secondsLabel() { return secondsLabel_; }
    void setDayLabel(std::shared_ptr<ui::Label> label) { dayLabel_ = std::move(label); }
    void setHourLabel(std::shared_ptr<ui::Label> label) { hourLabel_ = std::move(label); }
    void setMinuesLabel(std::shared_ptr<ui::Label> label) { minuesLabel_ = std::move(label); }
    void setSecondsLabel(std::shared_ptr<ui::Label> label) { secondsLabel_ = std::move(label); }
    virtual std::vector<std::shared_ptr<ui::Label>>& timeLabelArrM() { return timeLabelArrM_; }
    virtual std::vector<std::shared_ptr<ui::Label>>& separateLabelArrM() { return separateLabelArrM_; }

    void layoutSubviews() override;
    // Stops counting (the view is going away).
    void stop();

protected:
    // Adds `secondsLabel` (when there is one) to the view.
    void setUp();

    std::int64_t timestamp_ = 0;
    TimerStopBlock timerStopBlock_;
    std::string backgroundImageName_;
    std::shared_ptr<ui::Label> dayLabel_;
    std::shared_ptr<ui::Label> hourLabel_;
    std::shared_ptr<ui::Label> minuesLabel_;
    std::shared_ptr<ui::Label> secondsLabel_;
    std::vector<std::shared_ptr<ui::Label>> timeLabelArrM_;
    std::vector<std::shared_ptr<ui::Label>> separateLabelArrM_;

private:
    void step();

    std::shared_ptr<os::Timer> timer_;
};

// The variant that makes its labels and lists on first access, can be made
// anew (`countDown`), and shows a background picture by name.
class CZCountDownView : public CountDownView {
public:
    explicit CZCountDownView(const ui::Rect& frame = {});
    std::string className() const override { return "CZCountDownView"; }

    static std::shared_ptr<CZCountDownView> shareCountDown();
    // A new instance on each call.
    static std::shared_ptr<CZCountDownView> countDown();
    static std::shared_ptr<CZCountDownView> create(const ui::Rect& frame = {});

    void setBackgroundImageName(const std::string& name) override;
    std::shared_ptr<ui::Label> dayLabel() override;
    std::shared_ptr<ui::Label> hourLabel() override;
    std::shared_ptr<ui::Label> minuesLabel() override;
    std::shared_ptr<ui::Label> secondsLabel() override;
    std::vector<std::shared_ptr<ui::Label>>& timeLabelArrM() override;
    std::vector<std::shared_ptr<ui::Label>>& separateLabelArrM() override;

private:
    std::shared_ptr<ui::Label> centredLabel(std::shared_ptr<ui::Label>& slot);
};
