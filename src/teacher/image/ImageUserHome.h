#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The tab bar pictures of the school home (folder "userhome/"). Each accessor is null when its picture is missing.
class ImageUserHome {
public:
    static ui::ImagePtr tab_icon_dynamic_normal() { return picture("tab_icon_dynamic_normal"); }
    static ui::ImagePtr tab_icon_dynamic_select() { return picture("tab_icon_dynamic_select"); }
    static ui::ImagePtr tab_icon_homepage_normal() { return picture("tab_icon_homepage_normal"); }
    static ui::ImagePtr tab_icon_homepage_select() { return picture("tab_icon_homepage_select"); }
    static ui::ImagePtr tab_icon_log_normal() { return picture("tab_icon_log_normal"); }
    static ui::ImagePtr tab_icon_log_select() { return picture("tab_icon_log_select"); }
    static ui::ImagePtr tab_icon_news_normal() { return picture("tab_icon_news_normal"); }
    static ui::ImagePtr tab_icon_news_select() { return picture("tab_icon_news_select"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("userhome/", name); }
};
