#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The sign-in pictures: background, field icons and the default head picture (folder "login/"). Each accessor is null
// when its picture is missing.
class ImageLogin {
public:
    static ui::ImagePtr login_default_dvatar() { return picture("login_default_dvatar"); }
    static ui::ImagePtr login_page_bg() { return picture("login_page_bg"); }
    static ui::ImagePtr login_account_icon() { return picture("login_account_icon"); }
    static ui::ImagePtr login_cipher_icon() { return picture("login_cipher_icon"); }
    static ui::ImagePtr login_page_copywritten() { return picture("login_page_copywritten"); }
    static ui::ImagePtr common_import_bg() { return picture("common_import_bg"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("login/", name); }
};
