#pragma once

#include <string>

namespace media {

// What a file or stream holds, as a reader finds it.
struct MediaProbe {
    bool opened = false;
    std::string videoCodec; // "h264", ...
    int width = 0;
    int height = 0;
    std::string audioCodec;
    int videoPackets = 0;
    double duration = 0; // seconds; 0 for a live stream
    std::string error;
};

// Opens `url` (a file or a stream address) and reads its packets for up to
// `seconds` of real time, counting the video packets.
MediaProbe probeMedia(const std::string& url, double seconds);

} // namespace media
