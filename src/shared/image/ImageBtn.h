#pragma once

#include "kit/util/UIImage+ORV.h"
#include "platform/ui/NamedImages.h"
#include "shared/image/ImageCatalogue.h"

// The button pictures: check boxes, likes, shares, stars and choice buttons (folder "btn/"). Each accessor is null when
// its picture is missing.
class ImageBtn {
public:
    static ui::ImagePtr checkbox_checked() { return picture("checkbox_checked"); }
    static ui::ImagePtr checkbox_unchecked() { return picture("checkbox_unchecked"); }
    static ui::ImagePtr icon_add_white() { return picture("icon_add_white"); }
    static ui::ImagePtr icon_like_red() { return picture("icon_like_red"); }
    static ui::ImagePtr icon_like_white() { return picture("icon_like_white"); }
    static ui::ImagePtr icon_phone1() { return picture("icon_phone1"); }
    static ui::ImagePtr icon_phone2() { return picture("icon_phone2"); }
    static ui::ImagePtr star_grey() { return picture("star_grey"); }
    static ui::ImagePtr star_yellow() { return picture("star_yellow"); }
    static ui::ImagePtr icon_gary_share() { return picture("icon_gary_share"); }
    static ui::ImagePtr icon_white_share() { return picture("icon_white_share"); }
    static ui::ImagePtr icon_share_selected() { return picture("icon_share_selected"); }
    static ui::ImagePtr icon_share_normal() { return picture("icon_share_normal"); }
    static ui::ImagePtr icon_comment_normal() { return picture("icon_comment_normal"); }
    static ui::ImagePtr icon_comment_select() { return picture("icon_comment_select"); }
    static ui::ImagePtr icon_comment_round_selected()
    {
        return UIImageORV::imageResource("Common/classring_choose_picture_common_selected.png");
    }
    static ui::ImagePtr icon_comment_round_unselect()
    {
        return UIImageORV::imageResource("Common/classring_choose_picture_common_normal.png");
    }
    static ui::ImagePtr icon_female_normal() { return picture("icon_female_normal"); }
    static ui::ImagePtr icon_female_selected() { return picture("icon_female_selected"); }
    static ui::ImagePtr icon_male_normal() { return picture("icon_male_normal"); }
    static ui::ImagePtr icon_male_selected() { return picture("icon_male_selected"); }
    static ui::ImagePtr icon_group_add() { return picture("icon_group_add"); }
    static ui::ImagePtr icon_group_remove() { return picture("icon_group_remove"); }
    static ui::ImagePtr icon_group_delete() { return picture("icon_group_delete"); }
    static ui::ImagePtr icon_zan_normal() { return picture("icon_zan_normal"); }
    static ui::ImagePtr icon_zan_selected() { return picture("icon_zan_selected"); }
    static ui::ImagePtr map_coord_indicator() { return picture("map_coord_indicator"); }
    static ui::ImagePtr icon_grid_add_normal() { return picture("icon_grid_add_normal"); }
    static ui::ImagePtr icon_grid_add_pressed() { return picture("icon_grid_add_pressed"); }
    static ui::ImagePtr icon_triangle_gray() { return picture("icon_triangle_gray"); }
    static ui::ImagePtr icon_triangle_green() { return picture("icon_triangle_green"); }
    // Looked up only in the package folder itself, never in the skins.
    static ui::ImagePtr icon_message_warm() { return ui::NamedImages::image("btn/icon_message_warm.png"); }
    static ui::ImagePtr affirm_entrustteacher_normal() { return picture("affirm_entrustteacher_normal"); }
    static ui::ImagePtr affirm_entrustteacher_selected() { return picture("affirm_entrustteacher_selected"); }
    static ui::ImagePtr affirm_organization_normal() { return picture("affirm_organization_normal"); }
    static ui::ImagePtr affirm_organization_selected() { return picture("affirm_organization_selected"); }
    static ui::ImagePtr affirm_organizationteacher_normal() { return picture("affirm_organizationteacher_normal"); }
    static ui::ImagePtr affirm_organizationteacher_selected() { return picture("affirm_organizationteacher_selected"); }
    static ui::ImagePtr affirm_button_bg_normal() { return picture("affirm_button_bg_normal"); }
    static ui::ImagePtr affirm_button_bg_selected() { return picture("affirm_button_bg_selected"); }
    static ui::ImagePtr choose_icon_normal() { return picture("choose_icon_normal"); }
    static ui::ImagePtr choose_icon_selected() { return picture("choose_icon_selected"); }
    static ui::ImagePtr icon_check_box_normal() { return picture("icon_check_box_normal"); }
    static ui::ImagePtr icon_check_box_select() { return picture("icon_check_box_select"); }
    static ui::ImagePtr icon_btn_play() { return picture("icon_btn_play"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("btn/", name); }
};
