#pragma once

class UICheckBoxView;

// Told after each tap that flipped a check box.
class UICheckBoxViewDelegate {
public:
    virtual ~UICheckBoxViewDelegate() = default;
    virtual void checkBox(UICheckBoxView& checkBox) { }
};
