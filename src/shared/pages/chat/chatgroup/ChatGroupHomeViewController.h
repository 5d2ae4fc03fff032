#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/InputPopupViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class InputPopupView;

// The settings of one group chat: the members grid (with add and remove
// tiles for those who may manage the group), the group's name (renamable
// when the service allows), the user's own nickname in the group and a
// complaint entry. Opened from a conversation's title or, with "进入群聊",
// from the contacts home.
class ChatGroupHomeViewController : public BaseViewController,
                                    public ListViewDelegate,
                                    public EventLoadingViewDelegate,
                                    public InputPopupViewDelegate {
public:
    static constexpr const char* kNotify = "ChatGroupHomeViewControllerNotify";
    static constexpr const char* kWorkingTip = "处理中,请稍等...";
    // Row tags.
    enum : std::int32_t { kTagGroupName = 1, kTagNickName = 2, kTagComplaint = 3 };

    // --- Openers: each pushes the page from `from`.
    // A class group when the conversation it is opened from is one.
    static std::shared_ptr<ChatGroupHomeViewController> openChatGroup(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);
    static std::shared_ptr<ChatGroupHomeViewController> openClassGroup(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);
    static std::shared_ptr<ChatGroupHomeViewController> openFamilyGroup(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);
    // From the contacts home: the page offers to enter the chat.
    static std::shared_ptr<ChatGroupHomeViewController> contactsChatGroup(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);

    std::string className() const override { return "ChatGroupHomeViewController"; }

    void loadChatGroupData();
    void setupListView();
    void setupListViewData();
    // "flag" 1 or 2 may add members, 1 may remove them; "type" 1 may rename.
    bool canAddUser();
    bool canRemoveUser();
    bool canModifyGroupName() const;
    void showModifyGroupName();
    void showModifyNickName();
    void openGroupChat();
    DataItemPtr notifyDictInfo() const;
    void markListDataRequireRefresh();

    void reloadByEventLoadingView(EventLoadingView& view) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::optional<bool> inputPopupViewOnOK(InputPopupView& popup) override;
    std::optional<bool> inputPopupViewOnCancel(InputPopupView& popup) override;

    // --- State
    const std::string& groupId() const { return groupId_; }
    const std::string& groupName() const { return groupName_; }
    const std::string& groupMyNickName() const { return groupMyNickName_; }
    const DataResultPtr& groupData() const { return groupData_; }
    const DataItemArrayPtr& groupUsers() const;
    // Replaces the members and rebuilds the rows.
    void setGroupUsers(const DataItemArrayPtr& users);
    std::int32_t flag() const { return flag_; }
    bool isDeleteMode() const { return isDeleteMode_; }
    void setIsDeleteMode(bool isDeleteMode) { isDeleteMode_ = isDeleteMode; }
    bool fromContacts() const { return fromContacts_; }
    bool isClassGroup() const { return isClassGroup_; }
    bool needRefreshListView() const { return needRefreshListView_; }

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<InputPopupView>& popup() const { return popup_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    static std::shared_ptr<ChatGroupHomeViewController> open(const std::shared_ptr<ui::ViewController>& from,
        const std::string& groupId, const std::string& groupName, bool fromContacts, bool isClassGroup);
    void showPopup(std::int32_t tag, const std::string& title, const std::string& placeholder, const std::string& text);
    void onPopupAnswer(std::int32_t tag, const std::string& text, const DataResultPtr& reply);

    std::string groupId_;
    std::string groupName_;
    std::string groupMyNickName_;
    DataResultPtr groupData_;
    std::int32_t flag_ = 0;
    bool isDeleteMode_ = false;
    bool fromContacts_ = false;
    bool isClassGroup_ = false;
    bool needRefreshListView_ = false;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<SectionData> section_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<InputPopupView> popup_;
};
