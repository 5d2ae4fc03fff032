/*
 * Fetches the ZXing call table through MediaModule, passing the table's size.
 */
#include "ZXingCalls.h"

#include "MediaModule.h"

namespace media {

const ZXingCalls* ZXingCalls::load(std::string* error)
{
    return static_cast<const ZXingCalls*>(MediaModule::calls("zxing", sizeof(ZXingCalls), error));
}

} // namespace media
