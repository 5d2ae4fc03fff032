#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
using ImagePtr = std::shared_ptr<const Image>;
} // namespace ui

namespace media {

// The kinds of code the gate scanners read.
enum class CodeType { QR, EAN13, EAN8, Code128 };

// One code found in a camera frame.
struct ScannedCode {
    std::string text;
    CodeType type = CodeType::QR;
    // Where it lies in the frame, in pixels.
    ui::Rect bounds;
};

// Reads QR codes and the bar codes EAN-13, EAN-8 and Code-128 from camera
// frames (ZXing). Only the part of the frame inside the area of interest is
// searched: a unit rectangle of the frame (0..1 on both axes), as a camera's
// code recogniser takes it. Codes are answered in reading order (top to
// bottom, then left to right), so "the first code" of a frame is always the
// same one.
class CodeReader {
public:
    static inline const ui::Rect kWholeFrame { 0, 0, 1, 1 };

    CodeReader();
    ~CodeReader();

    // Reads one frame on the calling thread.
    static std::vector<ScannedCode> read(const ui::Image& frame, const ui::Rect& areaOfInterest = kWholeFrame);
    // The same over 8-bit grey pixels (`stride` bytes a row).
    static std::vector<ScannedCode> readGrey(
        const std::uint8_t* pixels, int width, int height, int stride, const ui::Rect& areaOfInterest = kWholeFrame);

    // Reads the frame on the environment's work queue and hands the codes to
    // `done` on the main run loop. While a frame is being read, newer frames
    // replace one another and only the newest waits, so a slow read never
    // builds a queue behind the camera.
    void submit(std::shared_ptr<const ui::Image> frame, const ui::Rect& areaOfInterest,
        std::function<void(std::vector<ScannedCode>)> done);

    // Frames read since the reader was made (tests, benchmarks).
    int framesRead() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A code drawn as black and white pixels (ZXing's writer), for tests, demo
// pictures and the frame-source camera: `size` pixels square for a QR code,
// `size` wide and a third of it high for a bar code, with a white margin;
// nullptr for a text no code of the type holds, or where the writer's
// module cannot load.
ui::ImagePtr drawCode(const std::string& text, CodeType type, int size);

} // namespace media
