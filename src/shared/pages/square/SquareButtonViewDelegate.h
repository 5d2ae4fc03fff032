#pragma once

class SquareButtonView;

// Hears taps on the square's icon-and-count buttons.
class SquareButtonViewDelegate {
public:
    virtual ~SquareButtonViewDelegate() = default;
    virtual void onTapSquareButtonView(SquareButtonView&) { }
};
