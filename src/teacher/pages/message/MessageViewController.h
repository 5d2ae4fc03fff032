#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/ArrowTitleViewDelegate.h"
#include "shared/view/BCTabSubViewController.h"

#include "platform/ui/ActionSheet.h"

#include <cstdint>
#include <memory>
#include <string>

class ArrowTitleView;
class ListView;

// The messages tab of both tab bars: the user's conversations and notices as
// the server groups them, filtered by a drop-down title. A row opens its
// conversation or the page behind it. The list is fetched again whenever the
// tab appears and whenever another page reports new messages or a renamed
// group.
class MessageViewController : public BCTabSubViewController,
                              public ListViewDelegate,
                              public ArrowTitleViewDelegate,
                              public ui::ActionSheetDelegate {
public:
    // Posted on every row tap: the school tab bar clears its messages badge.
    static constexpr const char* kHiddenBadgeNotify = "AppUserHomeControllerHiddenBadgeNotify";

    // Row kinds ("groupType") and filters ("msgType") the server knows.
    enum : std::int32_t {
        kMsgTypeAll = 0,
        kMsgTypeGroupChats = 1,
        kMsgTypePrivateChats = 2,
        kGroupTypeClassGroup = 1,
        kGroupTypeFamilyGroup = 2,
        kGroupTypeSystem = -100,
        kGroupTypeSquare = -200,
        kGroupTypeCourseOrders = -300,
    };

    // The title of a filter; any unknown filter is titled "订单".
    static std::string titleForMsgType(std::int32_t msgType);

    std::int32_t msgType() const { return msgType_; }
    // A new filter retitles the page and loads page 1 again; the same one does nothing.
    void setMsgType(std::int32_t msgType);
    // The page's title and the title view's text together.
    void setTitle(const std::string& title);
    // Fresh data at once, unless a load is running.
    void markListViewAsNeedRefresh();
    // The add button (new group chat) only for a user of a school.
    void checkUserInfo();
    void openCreateGroupPage();

    // ArrowTitleViewDelegate: the filter menu.
    void arrowTitleView(ArrowTitleView& view) override;
    // ui::ActionSheetDelegate: the chosen filter.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ArrowTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::ActionSheet>& typeSheet() const { return typeSheet_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openSystemMessage(const DataItem& item);

    std::shared_ptr<ArrowTitleView> titleView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::ActionSheet> typeSheet_;
    std::int32_t msgType_ = kMsgTypeAll;
};
