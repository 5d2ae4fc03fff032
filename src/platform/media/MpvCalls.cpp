/*
 * Asks MediaModule for the mpv table, passing this build's table size.
 */
#include "MpvCalls.h"

#include "MediaModule.h"

namespace media {

const MpvCalls* MpvCalls::load(std::string* error)
{
    return static_cast<const MpvCalls*>(MediaModule::calls("mpv", sizeof(MpvCalls), error));
}

} // namespace media
