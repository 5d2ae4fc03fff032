#pragma once

// libjpeg's functions, as the JPEG module (platform/qt/jpeg/JpegModule.cpp)
// hands them over. The package's pictures are PNGs: the module loads at the
// first JPEG decoded or written (a photo, a camera still, an upload), not
// for the first page.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

// The functions the decoder and the encoder call, each a member of the
// table under its own name.
#define QM_JPEG_CALLS(X)                                                                                               \
    X(jpeg_CreateCompress)                                                                                             \
    X(jpeg_CreateDecompress)                                                                                           \
    X(jpeg_destroy_compress)                                                                                           \
    X(jpeg_destroy_decompress)                                                                                         \
    X(jpeg_finish_compress)                                                                                            \
    X(jpeg_finish_decompress)                                                                                          \
    X(jpeg_mem_src)                                                                                                    \
    X(jpeg_read_header)                                                                                                \
    X(jpeg_read_scanlines)                                                                                             \
    X(jpeg_set_defaults)                                                                                               \
    X(jpeg_set_quality)                                                                                                \
    X(jpeg_start_compress)                                                                                             \
    X(jpeg_start_decompress)                                                                                           \
    X(jpeg_std_error)                                                                                                  \
    X(jpeg_write_scanlines)

struct JpegCalls {
    std::size_t size = sizeof(JpegCalls);
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    QM_JPEG_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded at the first call; nullptr when the
    // module cannot load (JPEGs are then read and written by Qt's plugin).
    static const JpegCalls* load();
};

// libjpeg ends a fatal error in error_exit, which must not return: it jumps
// back to the setjmp of the step that called into the library. Each such
// step has plain locals only and calls nothing of ours in between, so the
// jump leaves no destructor unrun. Warnings (damaged data that libjpeg reads
// past) are not printed.
struct JpegErrorJump {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it points at the whole
    std::jmp_buf jump;

    // The error handler for a compress or decompress state's `err`.
    jpeg_error_mgr* attach(const JpegCalls& calls)
    {
        jpeg_error_mgr* errors = calls.jpeg_std_error(&manager);
        manager.error_exit
            = [](j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1); };
        manager.output_message = [](j_common_ptr) {};
        return errors;
    }
};

// The module's one entry point.
extern "C" const void* quillmere_jpeg_calls();
