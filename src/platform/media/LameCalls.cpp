/*
 * Fetches LAME's function table through MediaModule, passing the expected table size.
 */
#include "LameCalls.h"

#include "MediaModule.h"

namespace media {

const LameCalls* LameCalls::load(std::string* error)
{
    return static_cast<const LameCalls*>(MediaModule::calls("lame", sizeof(LameCalls), error));
}

} // namespace media
