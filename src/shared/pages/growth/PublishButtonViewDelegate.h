#pragma once

class PublishButtonView;

// Told when a `PublishButtonView` is tapped.
class PublishButtonViewDelegate {
public:
    virtual ~PublishButtonViewDelegate() = default;
    virtual void onTap(PublishButtonView& view) = 0;
};
