#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ListView;

namespace ui {
class View;
}

// A class teacher's conversations with the parents: one row each with the
// last message, its time and the unread count; a row opens the conversation
// and "群发" the mass text to chosen parents. The list is fetched again every
// time the page comes into view.
class ChatMessgeListViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr double kLaceHeight = 6;

    static std::shared_ptr<ChatMessgeListViewController> openManageListViewController(
        const std::shared_ptr<ui::ViewController>& from);
    std::string className() const override { return "ChatMessgeListViewController"; }

    void sendToAll();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void listViewOnReloaded(ListView& listView) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& listHeader() const { return listHeader_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> listHeader_;
};
