// The module that holds FFmpeg: the app reaches the library only through
// this table, so the app itself does not load it at start.
#include "platform/media/FfmpegCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_ffmpeg_calls()
{
    static const media::FfmpegCalls calls = [] {
        media::FfmpegCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_FFMPEG_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
