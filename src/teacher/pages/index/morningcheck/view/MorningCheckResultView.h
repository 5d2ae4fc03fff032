#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

// The gate pages' tally line: how many children this device recorded today,
// and how many of them were sent home, are observed or get medicine.
class MorningCheckResultView : public ui::View {
public:
    static std::shared_ptr<MorningCheckResultView> initWithFrame(const ui::Rect& frame);
    explicit MorningCheckResultView(const ui::Rect& frame);
    std::string className() const override { return "MorningCheckResultView"; }

    // Keeps the day (today when none is given) and shows the tally of the
    // device's current day.
    void setDate(const std::optional<std::string>& date = std::nullopt);
    const std::string& date() const { return date_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    void setUp();

    std::shared_ptr<ui::Label> label_;
    std::string date_;
};
