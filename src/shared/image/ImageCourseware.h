#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The courseware pictures: list and detail actions, index icons and download states (folder "courseware/"). Each
// accessor is null when its picture is missing.
class ImageCourseware {
public:
    static ui::ImagePtr courseware_icon_download() { return picture("courseware_icon_download"); }
    static ui::ImagePtr courseware_icon_like() { return picture("courseware_icon_like"); }
    static ui::ImagePtr courseware_icon_message() { return picture("courseware_icon_message"); }
    static ui::ImagePtr courseware_icon_star_normal() { return picture("courseware_icon_star_normal"); }
    static ui::ImagePtr courseware_icon_star_selected() { return picture("courseware_icon_star_selected"); }
    static ui::ImagePtr courseware_icon_search() { return picture("courseware_icon_search"); }
    static ui::ImagePtr courseware_icon_trangle_normal() { return picture("courseware_icon_trangle_normal"); }
    static ui::ImagePtr courseware_icon_trangle_selected() { return picture("courseware_icon_trangle_selected"); }
    static ui::ImagePtr courseware_icon_trangle_upnormal() { return picture("courseware_icon_trangle_upnormal"); }
    static ui::ImagePtr courseware_search_man_icon() { return picture("courseware_search_man_icon"); }
    static ui::ImagePtr courseware_search_school_icon() { return picture("courseware_search_school_icon"); }
    static ui::ImagePtr courseware_search_iocn() { return picture("courseware_search_iocn"); }
    static ui::ImagePtr courseware_show_more_iocn() { return picture("courseware_show_more_iocn"); }
    static ui::ImagePtr courseware_index_man_icon() { return picture("courseware_index_man_icon"); }
    static ui::ImagePtr courseware_index_school_icon() { return picture("courseware_index_school_icon"); }
    static ui::ImagePtr courseware_index_lecture_icon() { return picture("courseware_index_lecture_icon"); }
    static ui::ImagePtr courseware_index_material_icon() { return picture("courseware_index_material_icon"); }
    static ui::ImagePtr courseware_detail_like() { return picture("courseware_detail_like"); }
    static ui::ImagePtr courseware_like_selected() { return picture("courseware_like_selected"); }
    static ui::ImagePtr courseware_detail_download() { return picture("courseware_detail_download"); }
    static ui::ImagePtr courseware_detail_message() { return picture("courseware_detail_message"); }
    static ui::ImagePtr courseware_detail_play_all() { return picture("courseware_detail_play_all"); }
    static ui::ImagePtr courseware_famous_school() { return picture("courseware_famous_school"); }
    static ui::ImagePtr courseware_specialist() { return picture("courseware_specialist"); }
    static ui::ImagePtr courseware_lecture() { return picture("courseware_lecture"); }
    static ui::ImagePtr course_diamond() { return picture("course_diamond"); }
    static ui::ImagePtr icon_share() { return picture("icon_share"); }
    static ui::ImagePtr icon_download() { return picture("icon_download"); }
    static ui::ImagePtr icon_panda_download()
    {
        return UIImageORV::imageResource("courseware/courseware_panda_download.png");
    }
    static ui::ImagePtr icon_panda_download_success()
    {
        return UIImageORV::imageResource("courseware/courseware_panda_download_success.png");
    }
    static ui::ImagePtr icon_panda_integrate_lack()
    {
        return UIImageORV::imageResource("courseware/courseware_panda_integrate_lack.png");
    }
    static ui::ImagePtr icon_courseware_arrow() { return UIImageORV::imageResource("courseware/courseware_arrow.png"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("courseware/", name); }
};
