#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class AccountSelectorViewController;
class DataSilentLoader;

// Told each household entry the user taps: first the nature ("level" 0),
// then, for a nature with sub-types, the sub-type ("level" 1).
class AccountSelectorViewControllerDelegate {
public:
    virtual ~AccountSelectorViewControllerDelegate() = default;
    virtual void AccountSelectorViewController(AccountSelectorViewController& page, const DataItemPtr& item) = 0;
};

// Picks the nature of a household registration from the server's two-level
// list; a nature with sub-types shows them for a second tap.
class AccountSelectorViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<AccountSelectorViewController> openAccountSelectorViewController(
        const std::shared_ptr<ui::ViewController>& from,
        const std::weak_ptr<AccountSelectorViewControllerDelegate>& delegate);

    std::string className() const override { return "AccountSelectorViewController"; }

    void loadAccountData();

    int level() const { return level_; }
    const DataItemPtr& accountItem() const { return accountItem_; }
    void setDelegate(std::weak_ptr<AccountSelectorViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void showEntries(const DataItemArrayPtr& entries);

    std::shared_ptr<ListView> listView_;
    DataItemPtr accountItem_;
    int level_ = 0;
    std::weak_ptr<AccountSelectorViewControllerDelegate> delegate_;
    std::shared_ptr<DataSilentLoader> loader_;
};
