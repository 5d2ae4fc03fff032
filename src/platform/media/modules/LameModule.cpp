// The module that holds LAME: the app reaches the library only through
// this table, so the app itself does not load it at start.
#include "platform/media/LameCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_lame_calls()
{
    static const media::LameCalls calls = [] {
        media::LameCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_LAME_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
