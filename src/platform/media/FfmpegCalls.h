/*
 * Gives the app a table of typed pointers to FFmpeg functions, so that it calls them through the
 * table and not by name. One X-macro lists the function names, and the struct expands that list
 * into one pointer per name, typed from FFmpeg's own headers. load() fetches the filled table
 * through MediaModule; callers must check it for nullptr before using a member. To call a further
 * FFmpeg function, its name goes into the list, which changes the table's layout for both the app
 * and the module.
 */
#pragma once

// FFmpeg's functions, as the FFmpeg module (modules/FfmpegModule.cpp) hands them over.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <string>

// The functions the app calls, each a member of the table under its own name.
#define QM_FFMPEG_CALLS(X)                                                                                             \
    X(av_channel_layout_copy)                                                                                          \
    X(av_channel_layout_default)                                                                                       \
    X(av_frame_alloc)                                                                                                  \
    X(av_frame_free)                                                                                                   \
    X(av_frame_get_buffer)                                                                                             \
    X(av_frame_make_writable)                                                                                          \
    X(av_interleaved_write_frame)                                                                                      \
    X(av_log_set_level)                                                                                                \
    X(av_opt_set)                                                                                                      \
    X(av_packet_alloc)                                                                                                 \
    X(av_packet_free)                                                                                                  \
    X(av_packet_rescale_ts)                                                                                            \
    X(av_packet_unref)                                                                                                 \
    X(av_read_frame)                                                                                                   \
    X(av_strerror)                                                                                                     \
    X(av_write_trailer)                                                                                                \
    X(avcodec_alloc_context3)                                                                                          \
    X(avcodec_find_encoder)                                                                                            \
    X(avcodec_free_context)                                                                                            \
    X(avcodec_get_name)                                                                                                \
    X(avcodec_open2)                                                                                                   \
    X(avcodec_parameters_from_context)                                                                                 \
    X(avcodec_receive_packet)                                                                                          \
    X(avcodec_send_frame)                                                                                              \
    X(avformat_alloc_context)                                                                                          \
    X(avformat_alloc_output_context2)                                                                                  \
    X(avformat_close_input)                                                                                            \
    X(avformat_find_stream_info)                                                                                       \
    X(avformat_free_context)                                                                                           \
    X(avformat_new_stream)                                                                                             \
    X(avformat_open_input)                                                                                             \
    X(avformat_write_header)                                                                                           \
    X(avio_closep)                                                                                                     \
    X(avio_open2)                                                                                                      \
    X(sws_freeContext)                                                                                                 \
    X(sws_getCachedContext)                                                                                            \
    X(sws_scale)

namespace media {

// The layout is the size field followed by the pointers in list order, so the app and the module
// must be built from the same list. With 8-byte pointers and size_t, the 37 names give 8 + 37 * 8
// = 304 bytes. Adding a name makes it 312, but swapping two names leaves 304, so the size alone
// doesn't reveal a changed order.
struct FfmpegCalls {
    // Stays the first member, so it lies at offset 0 however long the list grows. The default
    // holds the size as seen by whichever side constructs the table.
    std::size_t size = sizeof(FfmpegCalls);
// For av_frame_alloc this yields a member of type AVFrame* (*)() that starts as nullptr. The
// leading :: names FFmpeg's global function and not the member of the same name being declared.
// decltype doesn't evaluate its operand, so declaring the table needs FFmpeg's headers but no link
// to its libraries.
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    // The macro body ends each member with its own semicolon, so none follows here.
    QM_FFMPEG_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const FfmpegCalls* load(std::string* error = nullptr);
};

} // namespace media

// The module's one entry point.
extern "C" const void* quillmere_ffmpeg_calls();
