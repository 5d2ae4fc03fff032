#pragma once

// What the player view tells its owner; every operation is optional (the
// default does nothing).
class GUIPlayerViewDelegate {
public:
    virtual ~GUIPlayerViewDelegate() = default;
    virtual void playerDidPause() { }
    virtual void playerDidResume() { }
    virtual void playerDidEndPlaying() { }
    virtual void playerWillEnterFullscreen() { }
    virtual void playerDidEnterFullscreen() { }
    virtual void playerWillLeaveFullscreen() { }
    virtual void playerDidLeaveFullscreen() { }
    virtual void playerFailedToPlayToEnd() { }
    virtual void playerStalled() { }
};
