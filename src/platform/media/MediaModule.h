#pragma once

#include <cstddef>
#include <string>

namespace media {

// The media libraries (libmpv, FFmpeg, LAME) bring a few hundred shared
// libraries with them, too many to load at every start. Each lives behind a
// module of its own, "quillmere_<name>.so", loaded at its first use: the
// module hands over a table of the library's functions, whose first member
// is the table's size in bytes.
class MediaModule {
public:
    // The table of module `name`, loaded once per process (later calls answer
    // the first result); nullptr with the reason in `error` when the module
    // is missing, cannot load or was built against another table.
    static const void* calls(const std::string& name, std::size_t tableSize, std::string* error);

    // Where the modules are looked for: $QM_MEDIA_MODULE_DIR, else the
    // folder the build put them in.
    static std::string directory();

    // Loads from `dir` instead and forgets earlier results (tests of a
    // missing module); "" goes back to `directory()`. Loaded modules stay.
    static void setDirectoryForTesting(const std::string& dir);
};

} // namespace media
