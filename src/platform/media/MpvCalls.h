#pragma once

// libmpv's functions, as the mpv module (modules/MpvModule.cpp) hands them over.

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstddef>
#include <string>

// The functions the app calls, each a member of the table under its own name.
#define QM_MPV_CALLS(X)                                                                                                \
    X(mpv_command)                                                                                                     \
    X(mpv_command_async)                                                                                               \
    X(mpv_create)                                                                                                      \
    X(mpv_get_property)                                                                                                \
    X(mpv_initialize)                                                                                                  \
    X(mpv_observe_property)                                                                                            \
    X(mpv_render_context_create)                                                                                       \
    X(mpv_render_context_free)                                                                                         \
    X(mpv_render_context_render)                                                                                       \
    X(mpv_render_context_set_update_callback)                                                                          \
    X(mpv_render_context_update)                                                                                       \
    X(mpv_set_option_string)                                                                                           \
    X(mpv_set_property)                                                                                                \
    X(mpv_set_property_string)                                                                                         \
    X(mpv_set_wakeup_callback)                                                                                         \
    X(mpv_terminate_destroy)                                                                                           \
    X(mpv_wait_event)

namespace media {

struct MpvCalls {
    std::size_t size = sizeof(MpvCalls);
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    QM_MPV_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const MpvCalls* load(std::string* error = nullptr);
};

} // namespace media

// The module's one entry point.
extern "C" const void* quillmere_mpv_calls();
