#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AddUserListView;
class ChatGroupHomeViewController;

// The friend picker that adds the ticked friends to a group chat. Friends
// already in the group are drawn in grey and cannot be ticked.
class AddUserToGroupViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kNotify = "AddUserToGroupViewControllerNotify";
    static constexpr const char* kAlreadyMemberTip = "该好友已在群聊中";

    // Pushes the page for the group of `parent` from `from`.
    static std::shared_ptr<AddUserToGroupViewController> createWithParent(
        const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ChatGroupHomeViewController>& parent);

    std::string className() const override { return "AddUserToGroupViewController"; }

    void updateRightButtonText();
    void submitData();

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    std::shared_ptr<ChatGroupHomeViewController> parentController() const { return parentController_.lock(); }
    const std::shared_ptr<AddUserListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    std::weak_ptr<ChatGroupHomeViewController> parentController_;
    std::shared_ptr<AddUserListView> listView_;
};
