#pragma once

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

// A spinner with a text beside it: centred text with the spinner just left
// of it, or the spinner at the left and the text after it. Hidden until a
// text is set; never smaller than 50 x 20.
class UILoadingView : public ui::View {
public:
    explicit UILoadingView(const ui::Rect& frame = {});
    static std::shared_ptr<UILoadingView> create(const ui::Rect& frame = {});
    std::string className() const override { return "UILoadingView"; }
    ~UILoadingView() override;

    // nullopt becomes "". Shows the view.
    void setText(const std::optional<std::string>& text);
    std::string getText() const;
    // nullopt becomes black.
    void setTextColor(const std::optional<ui::Color>& color);
    ui::Color getTextColor() const;
    void setActivityStyle(std::int64_t style);
    std::int64_t getActivityStyle() const;
    bool hiddenActivity() const { return hiddenActivity_; }
    void setHiddenActivity(bool hidden);
    bool centerAlign() const { return centerAlign_; }
    void setCenterAlign(bool center);
    // At least 50 x 20, then the layout.
    void setFrame(const ui::Rect& frame);
    void autoResizing();

    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::string& text() const { return text_; }

    void layoutSubviews() override;

private:
    std::int64_t activityStyle_ = 0;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::shared_ptr<ui::Label> label_;
    std::string text_;
    bool centerAlign_ = true;
    bool hiddenActivity_ = false;
    ui::Color textColor_ = ui::Color::black();
};
