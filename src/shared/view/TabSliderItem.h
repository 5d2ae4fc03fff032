#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// One tab of a TabSliderView: a centred title that turns green when chosen,
// and a separator at its left edge on every tab but the first. The tag is
// the tab's index.
class TabSliderItem : public ui::View {
public:
    static constexpr double kHeight = 44;

    explicit TabSliderItem(const ui::Rect& frame = {});
    static std::shared_ptr<TabSliderItem> create(const ui::Rect& frame = {});
    std::string className() const override { return "TabSliderItem"; }

    std::string text() const;
    void setText(const std::string& text);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Also shows the separator from the second tab on.
    void setTag(int tag);

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::View>& line() const { return line_; }

    // Press feedback: the title lights up and the tab tints while touched.
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

private:
    void endPress();

    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> line_;
    bool highlighted_ = false;
};
