#pragma once

// What the player's control bar asks of the player view; each operation is
// optional (the default does nothing).
class VideoControllerDelegate {
public:
    virtual ~VideoControllerDelegate() = default;
    virtual void seekTo(double fraction) { }
    virtual void togglePlay(bool play) { }
    virtual void toggleFullscreen() { }
};
