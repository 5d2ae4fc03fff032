#pragma once

#include "kit/controller/BCTabBarController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DataResult;

// The tab bar of users without a school (course providers): messages,
// courses, a centre button that sends a picture or a text, insurance and the
// personal page.
class AppHomeController : public BCTabBarController, public ui::ActionSheetDelegate {
public:
    static constexpr unsigned kMessageTabIndex = 0;
    static constexpr unsigned kSendButtonIndex = 2;
    // Upload type of a picture sent from the centre button.
    static constexpr int kSendImageUploadType = 4;

    // A new bar with its five tabs, the first selected.
    static std::shared_ptr<AppHomeController> create();
    std::string className() const override { return "AppHomeController"; }

    void bindMessageNotify();
    void showMessageBadge();
    void hideMessageBadge();

    void didSelectTabAtIndex(BCTabBar& tabBar, unsigned index) override;
    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override;

    // The centre button's choice: take a photo, pick one, or write a text.
    void showMessageSendPicker();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void onPickedImage(ui::ImagePtr image);
    void uploadImage(const ui::ImagePtr& image);

protected:
    void viewDidLoad() override;

private:
    void init();
    // Hands a picked picture to `onPickedImage` while this page lives.
    std::function<void(ui::ImagePtr)> pickedImageHandler();
    void sendEncodedImage(const std::string& jpeg);
    void uploadFinished(const DataResult& reply);

    std::vector<os::NotificationCenter::Token> observers_;
};
