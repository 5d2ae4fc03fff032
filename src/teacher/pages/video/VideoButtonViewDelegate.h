#pragma once

class VideoButtonView;

// Hears the taps of the detail page's praise and share buttons.
class VideoButtonViewDelegate {
public:
    virtual ~VideoButtonViewDelegate() = default;
    virtual void onTapVideoButtonView(VideoButtonView& button) = 0;
};
