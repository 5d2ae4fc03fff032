#pragma once

class ButtonGroupView;

// Hears which button of a group was tapped.
class ButtonGroupDelegate {
public:
    virtual ~ButtonGroupDelegate() = default;
    virtual void buttonGroupView(ButtonGroupView&, int index) { }
};
