#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The share sheet pictures: channels in their enabled and disabled states and the logo (folder "share/"). Each accessor
// is null when its picture is missing.
class ImageShare {
public:
    static ui::ImagePtr share_icon_sms_disabled() { return picture("share_icon_sms_disabled"); }
    static ui::ImagePtr share_icon_sms() { return picture("share_icon_sms"); }
    static ui::ImagePtr share_icon_wx_disabled() { return picture("share_icon_wx_disabled"); }
    static ui::ImagePtr share_icon_wx() { return picture("share_icon_wx"); }
    static ui::ImagePtr share_icon_wx_group_disabled() { return picture("share_icon_wx_group_disabled"); }
    static ui::ImagePtr share_icon_wx_group() { return picture("share_icon_wx_group"); }
    static ui::ImagePtr share_app_logo() { return picture("share_app_logo"); }
    static ui::ImagePtr share_icon_weixin() { return picture("share_icon_weixin"); }
    static ui::ImagePtr share_icon_weixin_disabled() { return picture("share_icon_weixin_disabled"); }
    static ui::ImagePtr share_icon_group() { return picture("share_icon_group"); }
    static ui::ImagePtr share_icon_group_disabled() { return picture("share_icon_group_disabled"); }
    static ui::ImagePtr share_icon_zone() { return picture("share_icon_zone"); }
    static ui::ImagePtr share_icon_zone_disabled() { return picture("share_icon_zone_disabled"); }
    static ui::ImagePtr share_icon_orvalis() { return picture("share_icon_orvalis"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("share/", name); }
};
