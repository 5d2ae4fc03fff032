#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/InputPopupViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

class DataSilentLoader;
class InputPopupView;
class ListView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One user's profile ("好友资料"): head picture and nickname, the remark for a
// friend, links to the user's points and personal home page, and one action:
// a private chat with a friend, a friend request to anyone else.
class ContactDetailViewController : public BaseViewController, public ListViewDelegate, public InputPopupViewDelegate {
public:
    static constexpr const char* kNotify = "ContactDetailViewControllerNotify";
    // Posted after a friend request was sent; the contacts home reloads on it.
    static constexpr const char* kAddressBookAddListNotify = "AddressBookAddListNotify";
    static constexpr const char* kDefaultNickName = "Orvalis用户";
    static constexpr double kHeaderHeight = 70;
    static constexpr double kFooterHeight = 60;

    // Pushes the profile of that user from `from`.
    static std::shared_ptr<ContactDetailViewController> openContactDetail(
        const std::shared_ptr<ui::ViewController>& from, const std::string& userId);

    std::string className() const override { return "ContactDetailViewController"; }

    const std::string& friendId() const { return friendId_; }
    void setFriendId(const std::string& id) { friendId_ = id; }
    const DataResultPtr& contactData() const { return contactData_; }
    bool isFriend() const;

    // Rebuilds the rows, the header and the footer from the profile.
    void setupContactView();
    void modifyNickName();
    void openChatPage();
    void addFriend();

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<ui::Button>& footerButton() const { return footerButton_; }
    const std::shared_ptr<InputPopupView>& remarkPopup() const { return remarkPopup_; }

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    // InputPopupViewDelegate
    std::optional<bool> inputPopupViewOnOK(InputPopupView& popup) override;

protected:
    void viewDidLoad() override;

private:
    DataItemPtr profile() const;
    void buildHeader();
    void buildFooter();
    void onRemarkSaved(const DataResultPtr& result, const std::string& remark);

    std::string friendId_;
    DataResultPtr contactData_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> nickNameLabel_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Button> footerButton_;
    std::shared_ptr<InputPopupView> remarkPopup_;
    std::shared_ptr<DataSilentLoader> remarkRequest_;
    std::shared_ptr<DataSilentLoader> addFriendRequest_;
};
