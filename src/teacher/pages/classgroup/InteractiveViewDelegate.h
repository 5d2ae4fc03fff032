#pragma once

// Told which half of the praise and comment bar was tapped.
class InteractiveViewDelegate {
public:
    virtual ~InteractiveViewDelegate() = default;
    virtual void selectedPraise() = 0;
    virtual void selectedComment() = 0;
};
