#pragma once

// What the shared audio player tells its delegate, always on the main run loop.
class ORVAudioPlayerDelegate {
public:
    virtual ~ORVAudioPlayerDelegate() = default;
    virtual void onPrepared() { }
    virtual void onSeekComplete() { }
    virtual void onFinishPlaying() { }
    virtual void onFailedToPlay() { }
};
