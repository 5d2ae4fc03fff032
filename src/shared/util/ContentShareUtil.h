#pragma once

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "kit/data/model/DataValue.h"
#include "platform/services/MessageComposeViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "shared/util/ShareViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DataSilentConnection;

// The one road by which content leaves the app: WeChat chat (type 1), SMS
// (2), the in-app home–school task (3), QQ zone (4) and WeChat Moments (5).
// Pages open the share sheet or name one channel; invitations first ask the
// service for the text to send. One per environment; main thread only.
class ContentShareUtil : public ShareViewDelegate,
                         public services::MessageComposeViewControllerDelegate,
                         public ui::ActionSheetDelegate,
                         public KeyboardNotificationsDelegate,
                         public std::enable_shared_from_this<ContentShareUtil> {
public:
    static constexpr const char* kEducationTaskSuccessNotify = "EducationTaskSuccessNotify";
    static constexpr const char* kThumbnailStore = "STORE_CACHE_IMAGES";

    ContentShareUtil();
    ~ContentShareUtil() override;

    static std::shared_ptr<ContentShareUtil> sharedContentShareUtil();

    // Opens the share sheet for the record; nullptr (and nothing shown) while
    // a sheet is open, or with a tip when no channel can take the record. `showShareORV` asks for the in-app task
    // entry. `from` is the page sharing: the SMS composer and the task form open over it.
    static std::shared_ptr<ContentShareUtil> shareData(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);
    static std::shared_ptr<ContentShareUtil> shareDataShowShareORV(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, bool showShareORV);
    // Shares to one channel without a sheet; nullptr while a sheet is open.
    // Availability is the caller's check (`checkShareType`).
    static std::shared_ptr<ContentShareUtil> shareDataWithShareType(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, std::int32_t shareType);
    // Whether the channel can be used now; tells the user why not.
    static bool checkShareType(std::int32_t shareType);
    // Asks the service for an invitation and offers WeChat or SMS for it.
    static void inviteUser(const std::shared_ptr<ui::ViewController>& from, std::int32_t type, const std::string& phone,
        const std::string& nickName, const std::string& objectId);
    // The running edition's WeChat application id.
    static std::string weixinAppId();
    // Whether the installed WeChat takes shared content (the sheet greys both WeChat entries otherwise).
    static bool isWeChatSupportingShare();

    // --- State
    const DataItemPtr& shareDataItem() const { return shareData_; }
    bool isShareNow() const { return isShareNow_; }
    std::int32_t shareType() const { return shareType_; }
    const ui::Rect& keyboardRect() const { return keyboardRect_; }
    // The composer shown for an SMS share, while it is up.
    std::shared_ptr<services::MessageComposeViewController> composer() const { return composer_; }
    std::shared_ptr<ui::ActionSheet> inviteSheet() const { return inviteSheet_.lock(); }

    // The sheet's choice.
    void shareView(ShareView& view, std::int32_t shareType) override;
    // The SMS composer's end; only its first report counts.
    void didFinishWithResult(
        services::MessageComposeViewController& controller, services::MessageComposeResult result) override;
    // The invitation sheet: 0 WeChat, 1 SMS, cancel nothing.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;

    // An invitation reply's share record becomes the record and the channel sheet is shown.
    void inviteUserWithData(const DataItemPtr& record);
    // Sends the record to WeChat with the picture, or with the logo without one.
    void shareWeixinWithImage(const ui::ImagePtr& image);

private:
    std::shared_ptr<ContentShareUtil> openSheet(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, bool showShareORV);
    void dispatch(std::int32_t shareType);
    void shareWeixin();
    void shareQZone();
    void shareSms();
    void shareORV();
    void takeRecord(const DataItemPtr& record);

    DataItemPtr shareData_;
    bool isShareNow_ = false;
    std::int32_t shareType_ = 0;
    ui::Rect keyboardRect_;
    std::shared_ptr<services::MessageComposeViewController> composer_;
    bool composerAnswered_ = true;
    std::weak_ptr<ui::ActionSheet> inviteSheet_;
    // The page the share was asked from.
    std::weak_ptr<ui::ViewController> from_;
    std::shared_ptr<DataSilentConnection> thumbnailRequest_;
};
