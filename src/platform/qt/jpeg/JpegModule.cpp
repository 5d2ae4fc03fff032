// The module that holds libjpeg: the decoder reaches the library only
// through this table, so libjpeg does not load at start.
#include "platform/qt/JpegCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_jpeg_calls()
{
    static const JpegCalls calls = [] {
        JpegCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_JPEG_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
