#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The morning check pictures: contact actions, status flowers and tool buttons (folder "morningCheck/"). Each accessor
// is null when its picture is missing.
class ImageMorningCheck {
public:
    static ui::ImagePtr morning_check_icon_chat() { return picture("morning_check_icon_chat"); }
    static ui::ImagePtr morning_check_icon_phone() { return picture("morning_check_icon_phone"); }
    static ui::ImagePtr morning_check_icon_flower_heath() { return picture("morning_check_icon_flower_heath"); }
    static ui::ImagePtr morning_check_icon_flower_back() { return picture("morning_check_icon_flower_back"); }
    static ui::ImagePtr morning_check_icon_flower_remind() { return picture("morning_check_icon_flower_remind"); }
    static ui::ImagePtr morning_check_icon_flower_give() { return picture("morning_check_icon_flower_give"); }
    static ui::ImagePtr morning_check_icon_flower_time() { return picture("morning_check_icon_flower_time"); }
    static ui::ImagePtr morning_check_icon_light_normal() { return picture("morning_check_icon_light_normal"); }
    static ui::ImagePtr morning_check_icon_light_selected() { return picture("morning_check_icon_light_selected"); }
    static ui::ImagePtr morning_check_icon_scan_normal() { return picture("morning_check_icon_scan_normal"); }
    static ui::ImagePtr morning_check_icon_scan_selected() { return picture("morning_check_icon_scan_selected"); }
    static ui::ImagePtr morning_check_icon_browse_normal() { return picture("morning_check_icon_browse_normal"); }
    static ui::ImagePtr morning_check_icon_browse_selected() { return picture("morning_check_icon_browse_selected"); }
    static ui::ImagePtr morning_check_icon_check_normal() { return picture("morning_check_icon_check_normal"); }
    static ui::ImagePtr morning_check_icon_check_selected() { return picture("morning_check_icon_check_selected"); }
    static ui::ImagePtr morning_check_icon_headpic() { return picture("morning_check_icon_headpic"); }
    static ui::ImagePtr morning_check_icon_photo() { return picture("morning_check_icon_photo"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("morningCheck/", name); }
};
