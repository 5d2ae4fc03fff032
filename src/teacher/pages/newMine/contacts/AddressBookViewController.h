#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include "platform/ui/AlertView.h"

#include <memory>
#include <string>

class ListView;
class TabSliderView;

// "通讯录": the user's friends and the group chats they belong to, one tab
// each. A friend opens the profile, a group its settings; the bar button
// starts a group chat or adds friends from the phone's address book.
class AddressBookViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public TabSliderViewDelegate,
                                  public ui::AlertViewDelegate {
public:
    static constexpr const char* kNoFriendsText = "你还没有好友，快去添加好友进行互动吧";
    static constexpr const char* kNoGroupsText = "你暂时还没加入任何群，别低调了，去爆发你的小宇宙吧";

    // Pushes the page, with its navigation bar, from `from`.
    static std::shared_ptr<AddressBookViewController> openAddressBookViewController(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "AddressBookViewController"; }

    // Shows the friends (0) or the groups (1), making and loading that list first.
    void activeListViewIndex(int index);
    void setupListView1();
    void setupListView2();
    std::shared_ptr<ListView> createListView();
    void addAddressBookContact();
    void markRefreshListViewFlag();

    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::shared_ptr<ListView>& listView1() const { return listView1_; }
    const std::shared_ptr<ListView>& listView2() const { return listView2_; }
    const std::shared_ptr<ui::AlertView>& menuAlert() const { return menuAlert_; }
    bool needRefreshListView() const { return needRefreshListView_; }

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // ui::AlertViewDelegate
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isFriendsList(const SectionData& section) const;

    std::shared_ptr<TabSliderView> tabSliderView_;
    std::shared_ptr<ListView> listView1_;
    std::shared_ptr<ListView> listView2_;
    std::shared_ptr<ui::AlertView> menuAlert_;
    bool needRefreshListView_ = false;
};
