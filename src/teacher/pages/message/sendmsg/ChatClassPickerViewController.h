#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ChatMultiSendTargetViewControllerDelegate;

// "发送给...": the provider's course groups; choosing one opens the
// recipient picker of that group, which answers the page that opened this
// one and returns straight to it.
class ChatClassPickerViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<ChatClassPickerViewController> openWithPickedUsers(
        const std::shared_ptr<ui::ViewController>& from, const DataItemArrayPtr& pickedUsers,
        const std::weak_ptr<ChatMultiSendTargetViewControllerDelegate>& delegate);

    std::string className() const override { return "ChatClassPickerViewController"; }

    void setupListViewData();
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    DataItemArrayPtr pickedUsers_;
    std::weak_ptr<ChatMultiSendTargetViewControllerDelegate> delegate_;
    std::shared_ptr<ListView> listView_;
};
