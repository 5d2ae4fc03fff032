#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The pictures of the new courseware player: actions, play controls and progress bars (folder "newCourseware/"). Each
// accessor is null when its picture is missing.
class imageNewCourseware {
public:
    static ui::ImagePtr courseware_icon_collect_normal() { return picture("courseware_icon_collect_normal"); }
    static ui::ImagePtr courseware_icon_collect_selected() { return picture("courseware_icon_collect_selected"); }
    static ui::ImagePtr courseware_icon_download_normal() { return picture("courseware_icon_download_normal"); }
    static ui::ImagePtr courseware_icon_download_selected() { return picture("courseware_icon_download_selected"); }
    static ui::ImagePtr courseware_icon_message_normal() { return picture("courseware_icon_message_normal"); }
    static ui::ImagePtr courseware_icon_message_selected() { return picture("courseware_icon_message_selected"); }
    static ui::ImagePtr courseware_green() { return picture("courseware_green"); }
    static ui::ImagePtr courseware_play() { return picture("courseware_play"); }
    static ui::ImagePtr courseware_stop() { return picture("courseware_stop"); }
    static ui::ImagePtr courseware_tortoise() { return picture("courseware_tortoise"); }
    static ui::ImagePtr courseware_progress_bar_cache() { return picture("courseware_progress_bar_cache"); }
    static ui::ImagePtr courseware_progress_bar_selected() { return picture("courseware_progress_bar_selected"); }
    static ui::ImagePtr courseware_progress_bar() { return picture("courseware_progress_bar"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("newCourseware/", name); }
};
