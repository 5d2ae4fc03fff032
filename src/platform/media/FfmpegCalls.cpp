/*
 * Asks MediaModule for the "ffmpeg" function table, passing this struct's size along.
 */
#include "FfmpegCalls.h"

#include "MediaModule.h"

namespace media {

const FfmpegCalls* FfmpegCalls::load(std::string* error)
{
    return static_cast<const FfmpegCalls*>(MediaModule::calls("ffmpeg", sizeof(FfmpegCalls), error));
}

} // namespace media
