#pragma once

// LAME's MP3 encoder functions, as the LAME module (modules/LameModule.cpp) hands them over.

#include <lame/lame.h>

#include <cstddef>
#include <string>

// The functions the app calls, each a member of the table under its own name.
#define QM_LAME_CALLS(X)                                                                                               \
    X(lame_close)                                                                                                      \
    X(lame_encode_buffer_interleaved)                                                                                  \
    X(lame_encode_flush)                                                                                               \
    X(lame_init)                                                                                                       \
    X(lame_init_params)                                                                                                \
    X(lame_mp3_tags_fid)                                                                                               \
    X(lame_set_VBR)                                                                                                    \
    X(lame_set_in_samplerate)                                                                                          \
    X(lame_set_num_channels)

namespace media {

struct LameCalls {
    std::size_t size = sizeof(LameCalls);
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    QM_LAME_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const LameCalls* load(std::string* error = nullptr);
};

} // namespace media

// The module's one entry point.
extern "C" const void* quillmere_lame_calls();
