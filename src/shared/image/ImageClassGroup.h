#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The class group pictures: home grid, news, rights management and photo capture (folder "ClassGroup/"). Each accessor
// is null when its picture is missing.
class ImageClassGroup {
public:
    static ui::ImagePtr classring_home_lace() { return picture("classring_home_lace"); }
    static ui::ImagePtr classring_camera_icon() { return picture("classring_camera_icon"); }
    static ui::ImagePtr classring_home_contact_icon() { return picture("classring_home_contact_icon"); }
    static ui::ImagePtr classring_home_leave_icon() { return picture("classring_home_leave_icon"); }
    static ui::ImagePtr classring_home_news_icon() { return picture("classring_home_news_icon"); }
    static ui::ImagePtr classring_home_notice_icon() { return picture("classring_home_notice_icon"); }
    static ui::ImagePtr classring_home_authorize_icon() { return picture("classring_home_authorize_icon"); }
    static ui::ImagePtr classring_home_activity_icon() { return picture("classring_home_activity_icon"); }
    static ui::ImagePtr classring_home_combine_icon() { return picture("classring_home_combine_icon"); }
    static ui::ImagePtr classring_news_pic_bg()
    {
        return UIImageORV::imageResource("classGroup/classring_news_pic_bg.png");
    }
    static ui::ImagePtr classring_news_share_icon() { return picture("classring_news_share_icon"); }
    static ui::ImagePtr classring_news_like_icon_selected() { return picture("classring_news_like_icon_selected"); }
    static ui::ImagePtr classring_news_like_icon_normal() { return picture("classring_news_like_icon_normal"); }
    static ui::ImagePtr classring_news_comment_like_icon() { return picture("classring_news_comment_like_icon"); }
    static ui::ImagePtr classring_activity_icon() { return picture("classring_activity_icon"); }
    static ui::ImagePtr classring_news_empowermanage_icon_normal()
    {
        return picture("classring_news_empowermanage_icon_normal");
    }
    static ui::ImagePtr classring_news_empowermanage_icon_selected()
    {
        return picture("classring_news_empowermanage_icon_selected");
    }
    static ui::ImagePtr classring_activity_empowermanage_icon_normal()
    {
        return picture("classring_activity_empowermanage_icon_normal");
    }
    static ui::ImagePtr classring_activity_empowermanage_icon_selected()
    {
        return picture("classring_activity_empowermanage_icon_selected");
    }
    static ui::ImagePtr classring_notice_empowermanage_icon_normal()
    {
        return picture("classring_notice_empowermanage_icon_normal");
    }
    static ui::ImagePtr classring_notice_empowermanage_icon_selected()
    {
        return UIImageORV::imageResource("ClassGroup/classring_news_empowermanage_icon_selected.png");
    }
    static ui::ImagePtr classring_assignmnet_empowermanage_icon_normal()
    {
        return picture("classring_assignmnet_empowermanage_icon_normal");
    }
    static ui::ImagePtr classring_assignment_empowermanage_icon_selected()
    {
        return picture("classring_assignment_empowermanage_icon_selected");
    }
    static ui::ImagePtr classring_empowermanage_lace_bg() { return picture("classring_empowermanage_lace_bg"); }
    static ui::ImagePtr classring_message_list_bg()
    {
        return UIImageORV::imageResource("Common/classring_message_list_bg.png");
    }
    static ui::ImagePtr classring_message_icon() { return picture("classring_message_icon"); }
    static ui::ImagePtr classring_zan_white_icon() { return picture("classring_zan_white_icon"); }
    static ui::ImagePtr classring_message_small_white_icon() { return picture("classring_message_small_white_icon"); }
    static ui::ImagePtr classring_class_activity() { return picture("classring_class_activity"); }
    static ui::ImagePtr classring_class_news() { return picture("classring_class_news"); }
    static ui::ImagePtr classring_message_more() { return picture("classring_message_more"); }
    static ui::ImagePtr classring_message_small_icon() { return picture("classring_message_small_icon"); }
    static ui::ImagePtr classring_zan_icon() { return picture("classring_zan_icon"); }
    static ui::ImagePtr classring_home_common_headpic() { return picture("classring_home_common_headpic"); }
    static ui::ImagePtr classring_home_teacher_headpic() { return picture("classring_home_teacher_headpic"); }
    static ui::ImagePtr class_home_comment_bg() { return picture("class_home_comment_bg"); }
    static ui::ImagePtr classring_cutting_photo_camera_icon() { return picture("classring_cutting_photo_camera_icon"); }
    static ui::ImagePtr classring_cutting_photo_cancel_icon() { return picture("classring_cutting_photo_cancel_icon"); }
    static ui::ImagePtr classring_cutting_photo_choose_icon() { return picture("classring_cutting_photo_choose_icon"); }
    static ui::ImagePtr classring_cutting_photo_delete_icon() { return picture("classring_cutting_photo_delete_icon"); }
    static ui::ImagePtr classring_cutting_photo_flash_icon() { return picture("classring_cutting_photo_flash_icon"); }
    static ui::ImagePtr classring_cutting_photo_no_flash_icon()
    {
        return picture("classring_cutting_photo_no_flash_icon");
    }
    static ui::ImagePtr classring_cutting_photo_local_album_icon()
    {
        return picture("classring_cutting_photo_local_album_icon");
    }
    static ui::ImagePtr classring_cutting_photo_shoot_icon() { return picture("classring_cutting_photo_shoot_icon"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("ClassGroup/", name); }
};
