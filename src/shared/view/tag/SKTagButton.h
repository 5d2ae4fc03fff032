#pragma once

#include "SKTag.h"

#include "platform/ui/Button.h"

#include <memory>

// The button that draws one tag. It gives its own press feedback and sends
// no tap of its own: its container hears taps through a tap recognizer.
class SKTagButton : public ui::Button {
public:
    SKTagButton();
    static std::shared_ptr<SKTagButton> buttonWithTag(const SKTagPtr& tag);
    std::string className() const override { return "SKTagButton"; }

    const SKTagPtr& skTag() const { return skTag_; }
    // The size the tag needs: its title on one line plus its padding.
    ui::Size naturalSize() const;

    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override { }
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;

    // The pressed look on or off.
    void showPressed(bool pressed);

private:
    SKTagPtr skTag_;
};
