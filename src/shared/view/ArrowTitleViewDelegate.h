#pragma once

class ArrowTitleView;

// The owner of an arrow title: told when the title is tapped.
class ArrowTitleViewDelegate {
public:
    virtual ~ArrowTitleViewDelegate() = default;
    virtual void arrowTitleView(ArrowTitleView& view) = 0;
};
