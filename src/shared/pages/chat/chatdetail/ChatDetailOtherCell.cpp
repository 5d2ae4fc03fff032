#include "ChatDetailOtherCell.h"

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageSns.h"

ui::ImagePtr ChatDetailOtherCell::buildBackgroundImage()
{
    return UIImageORV::resizableImageWithInsetOfLeft(ImageSns::chat_box_bg_others(), 25, 26, 23, 18);
}
