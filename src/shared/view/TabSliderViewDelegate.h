#pragma once

class TabSliderView;

// The owner of a tab slider: told when the user picks another tab.
class TabSliderViewDelegate {
public:
    virtual ~TabSliderViewDelegate() = default;
    virtual void tabSliderView(TabSliderView& view, int tabIndex) = 0;
};
