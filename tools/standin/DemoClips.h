#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The demo school's own recordings, named in its data: short MP4 clips of
// moving colour bars and a tone (the recorded videos, a class-circle video,
// a chat video) and an MP3 tone (a chat voice message). Each is made on
// first request and kept for the server's lifetime; any other name is none
// of them.
class DemoClips {
public:
    struct Clip {
        std::shared_ptr<const std::string> bytes;
        std::string contentType;
    };

    // The recording of that file name ("video-7501.mp4"); empty bytes for a
    // name the demo does not have (or when it could not be made).
    Clip clip(std::string_view file);
    // Whether a recording of the demo goes by that name, with either
    // extension ("video-7501"): such a name is never anyone's upload.
    static bool isDemoName(std::string_view stem);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> clips_;
};
