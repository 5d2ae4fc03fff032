// The module that holds libmpv: the app reaches the library only through
// this table, so the app itself does not load it at start.
#include "platform/media/MpvCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_mpv_calls()
{
    static const media::MpvCalls calls = [] {
        media::MpvCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_MPV_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
