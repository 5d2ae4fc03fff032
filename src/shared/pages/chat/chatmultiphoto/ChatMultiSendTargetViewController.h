#pragma once

#include "ChatMultiSendTargetViewControllerDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AddUserListView;

// The recipient picker of a group: its members with a send-to-all row on
// top. The send-to-all row is ticked exactly when no member is; ticking it
// clears the members.
class ChatMultiSendTargetViewController : public BaseViewController,
                                          public ListViewDelegate,
                                          public EventLoadingViewDelegate {
public:
    static constexpr const char* kSendToAllColor = "#993399";

    // Pushes the picker from `from`; the caller may set the
    // page to return to.
    static std::shared_ptr<ChatMultiSendTargetViewController> openWithGroupId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName,
        const DataItemArrayPtr& pickedUsers, const std::weak_ptr<ChatMultiSendTargetViewControllerDelegate>& delegate);

    std::string className() const override { return "ChatMultiSendTargetViewController"; }

    void loadGroupUserListData();
    void setupListView(const DataResultPtr& members);
    // Ticks the send-to-all row exactly when no member is ticked.
    void checkPickedUsers();
    void onPickedFinished();

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void reloadByEventLoadingView(EventLoadingView& view) override;

    const std::string& groupId() const { return groupId_; }
    const std::string& groupName() const { return groupName_; }
    const std::shared_ptr<AddUserListView>& listView() const { return listView_; }
    const DataItemPtr& sendToAllNode() const { return sendToAllNode_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }

protected:
    void viewDidLoad() override;

private:
    std::string groupId_;
    std::string groupName_;
    DataItemArrayPtr pickedUsers_;
    std::weak_ptr<ChatMultiSendTargetViewControllerDelegate> delegate_;
    std::shared_ptr<AddUserListView> listView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    DataItemPtr sendToAllNode_;
};
