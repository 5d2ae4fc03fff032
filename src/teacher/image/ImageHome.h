/*
 * Looks up the home tab bar's pictures through the shared catalogue, in pairs: a plain picture and
 * one whose name ends in "_focus". A new tab needs both accessors, with strings that match the
 * picture names exactly.
 */
#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The tab bar pictures of the course-provider home (folder "home/"). Each accessor is null when its picture is missing.
class ImageHome {
public:
    static ui::ImagePtr tab_icon_camera() { return picture("tab_icon_camera"); }
    static ui::ImagePtr tab_icon_camera_focus() { return picture("tab_icon_camera_focus"); }
    static ui::ImagePtr tab_icon_course() { return picture("tab_icon_course"); }
    static ui::ImagePtr tab_icon_course_focus() { return picture("tab_icon_course_focus"); }
    static ui::ImagePtr tab_icon_insurance() { return picture("tab_icon_insurance"); }
    static ui::ImagePtr tab_icon_insurance_focus() { return picture("tab_icon_insurance_focus"); }
    static ui::ImagePtr tab_icon_message() { return picture("tab_icon_message"); }
    static ui::ImagePtr tab_icon_message_focus() { return picture("tab_icon_message_focus"); }
    static ui::ImagePtr tab_icon_mine() { return picture("tab_icon_mine"); }
    static ui::ImagePtr tab_icon_mine_focus() { return picture("tab_icon_mine_focus"); }

private:
    // Adds the folder, so accessors pass the bare name: "tab_icon_mine" is looked up in "home/". A
    // misspelt name still compiles and shows up as a null picture at run time.
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("home/", name); }
};
