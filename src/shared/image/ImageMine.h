#pragma once

#include "kit/util/UIImage+ORV.h"
#include "shared/image/ImageCatalogue.h"

// The "mine" tab pictures: menu icons, share channels, QR codes and head pictures (folder "mine/"). Each accessor is
// null when its picture is missing.
class ImageMine {
public:
    static ui::ImagePtr mine_icon_baby() { return UIImageORV::imageResource("mine/mine_baby_icon.png"); }
    static ui::ImagePtr mine_icon_contacts() { return UIImageORV::imageResource("mine/mine_contacts_icon.png"); }
    static ui::ImagePtr mine_icon_orders() { return UIImageORV::imageResource("mine/mine_indent_icon.png"); }
    static ui::ImagePtr share_message_icon() { return picture("share_message_icon"); }
    static ui::ImagePtr share_weixin_grey_icon() { return picture("share_weixin_grey_icon"); }
    static ui::ImagePtr share_weixin_icon() { return picture("share_weixin_icon"); }
    static ui::ImagePtr share_weixin_timeline_grey_icon() { return picture("share_weixin_timeline_grey_icon"); }
    static ui::ImagePtr share_weixin_timeline_icon() { return picture("share_weixin_timeline_icon"); }
    static ui::ImagePtr app_share_qrcode() { return picture("app_share_qrcode"); }
    static ui::ImagePtr organ_app_share_qrcode() { return picture("organ_app_share_qrcode"); }
    static ui::ImagePtr mine_icon_insurance() { return UIImageORV::imageResource("mine/mine_insurance_icon.png"); }
    static ui::ImagePtr mine_icon_retroaction() { return UIImageORV::imageResource("mine/mine_retroaction_icon.png"); }
    static ui::ImagePtr mine_icon_shared() { return UIImageORV::imageResource("mine/mine_share_icon.png"); }
    static ui::ImagePtr mine_icon_mark() { return UIImageORV::imageResource("mine/mine_like_icon.png"); }
    static ui::ImagePtr mine_icon_setting() { return UIImageORV::imageResource("mine/mine_option_icon.png"); }
    static ui::ImagePtr mine_mom_circle_headpic()
    {
        return UIImageORV::imageResource("mine/mine_mom_square_headpic_default.png");
    }
    static ui::ImagePtr mine_baby_square_headpic_default() { return picture("mine_baby_square_headpic_default"); }
    static ui::ImagePtr mine_icon_friend() { return UIImageORV::imageResource("mine/mine_friend_icon.png"); }
    static ui::ImagePtr mine_icon_integration() { return UIImageORV::imageResource("mine/mine_integration_icon.png"); }
    static ui::ImagePtr mine_icon_collect() { return UIImageORV::imageResource("mine/mine_collect_icon.png"); }
    static ui::ImagePtr mine_icon_addressbook() { return picture("mine_icon_addressbook"); }
    static ui::ImagePtr mine_icon_collection() { return picture("mine_icon_collection"); }
    static ui::ImagePtr mine_icon_notes() { return picture("mine_icon_notes"); }
    static ui::ImagePtr mine_icon_informattion() { return picture("mine_icon_informattion"); }
    static ui::ImagePtr mine_icon_expression() { return picture("mine_icon_expression"); }
    static ui::ImagePtr mine_icon_integral() { return picture("mine_icon_integral"); }
    static ui::ImagePtr mine_icon_settings() { return UIImageORV::imageResource("mine/mine_icon_setting.png"); }
    static ui::ImagePtr mine_icon_user() { return picture("mine_icon_user"); }
    static ui::ImagePtr my_icon_upload() { return picture("my_icon_upload"); }
    static ui::ImagePtr my_icon_download() { return picture("my_icon_download"); }
    static ui::ImagePtr mine_courseware_icon() { return picture("mine_courseware_icon"); }
    static ui::ImagePtr mine_feedback_headpic_special() { return picture("mine_feedback_headpic_special"); }
    static ui::ImagePtr mine_feedback_release_icon() { return picture("mine_feedback_release_icon"); }

private:
    static ui::ImagePtr picture(const char* name) { return ImageCatalogue::picture("mine/", name); }
};
