/*
 * Fetches libjpeg's function table from its module, stating the expected size.
 */
#include "JpegCalls.h"

#include "platform/media/MediaModule.h"

const JpegCalls* JpegCalls::load()
{
    return static_cast<const JpegCalls*>(media::MediaModule::calls("jpeg", sizeof(JpegCalls), nullptr));
}
