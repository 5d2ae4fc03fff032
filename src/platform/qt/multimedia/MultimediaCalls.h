#pragma once

// Qt Multimedia's microphone and cameras, as the multimedia module
// (multimedia/MultimediaModule.cpp) hands them over. Qt Multimedia brings
// PulseAudio, its codecs and Qt Network with it, too many libraries to load
// at every start: the module is loaded at the first microphone or camera.
// Only standard types, the platform's plain camera types and abstract
// classes cross the seam: the module calls nothing of the app's.

#include "platform/media/Camera.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qtbackend {

// One format a video device offers.
struct CameraFormat {
    int width = 0;
    int height = 0;
    double maxFramesPerSecond = 0;
};

class MultimediaMicrophone {
public:
    virtual ~MultimediaMicrophone() = default;
    // Blocks of 16-bit samples reach `sink` on the Qt main thread.
    virtual bool start(
        int sampleRate, int channels, std::function<void(const std::int16_t*, std::size_t)> sink, std::string& error)
        = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// What a camera of the module asks of the app; every call comes on the Qt
// main thread.
struct CameraHooks {
    // Whether a frame is wanted now (converting one costs).
    std::function<bool()> wantsFrame;
    // A frame: premultiplied ARGB pixels, row by row.
    std::function<void(int width, int height, std::vector<std::uint32_t> pixels)> frame;
    // The index of the format to open a device in, -1 for its own.
    std::function<int(const std::vector<CameraFormat>&)> chooseFormat;
};

class MultimediaCamera {
public:
    virtual ~MultimediaCamera() = default;
    virtual std::vector<media::CameraDevice> devices() const = 0;
    virtual bool setPosition(media::CameraPosition position) = 0;
    virtual media::CameraPosition position() const = 0;
    virtual bool start(std::string& error) = 0;
    // Stops; the stills still waiting are answered "camera stopped" through
    // their handlers, at once.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // `done` gets the JPEG or the reason, at once or when the still comes.
    using StillDone = std::function<void(std::optional<std::string> jpeg, const std::string& error)>;
    virtual void captureStill(StillDone done) = 0;
    virtual void setLights(media::FlashMode flash, bool torch) = 0;
};

struct MultimediaCalls {
    std::size_t size = sizeof(MultimediaCalls);
    // The number of video devices the desktop offers now.
    int (*videoInputCount)() = nullptr;
    MultimediaMicrophone* (*newMicrophone)() = nullptr;
    MultimediaCamera* (*newCamera)(CameraHooks hooks) = nullptr;

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const MultimediaCalls* load(std::string* error = nullptr);
};

} // namespace qtbackend

// The module's one entry point.
extern "C" const void* quillmere_multimedia_calls();
