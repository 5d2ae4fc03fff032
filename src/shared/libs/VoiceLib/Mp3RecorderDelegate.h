#pragma once

#include <string>

// What a voice recorder tells its owner. Every call comes on the main run loop.
class Mp3RecorderDelegate {
public:
    virtual ~Mp3RecorderDelegate() = default;
    // The recording was 1.0 s or shorter (or could not be made) and is gone.
    virtual void failRecord() { }
    virtual void beginConvert() { }
    // The MP3 file of the recording is ready at `path`.
    virtual void endConvert(const std::string& path) { }
};
