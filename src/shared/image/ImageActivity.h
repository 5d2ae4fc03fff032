#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The activity pictures: chat icon and entry state stamps (folder "activity/"). Each accessor is null when its picture
// is missing.
class ImageActivity {
public:
    static ui::ImagePtr activity_chat_icon() { return picture("activity_chat_icon"); }
    static ui::ImagePtr activity_end_icon() { return picture("activity_end_icon"); }
    static ui::ImagePtr activity_full_entry_icon() { return picture("activity_full_entry_icon"); }
    static ui::ImagePtr activity_participation_icon() { return picture("activity_participation_icon"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("activity/", name); }
};
