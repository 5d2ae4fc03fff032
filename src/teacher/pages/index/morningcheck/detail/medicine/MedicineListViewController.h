#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}
class ListView;
class MorningCheckCard;
class SectionData;
class TwoTitleView;

// The medicine a family entrusted for the day: the child card over one row a
// medicine, and the decisions "接受委托" (status 2), "拒收劝回" (status 6)
// and "给药申请" (the dose page). Read-only it shows the list alone.
class MedicineListViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes the page onto `from`'s stack; nothing while `from` is the
    // school home page.
    static std::shared_ptr<MedicineListViewController> showDMedicineListViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail, bool readonly);
    std::string className() const override { return "MedicineListViewController"; }

    void onAccept();
    void onRefused();
    void onApply();
    std::shared_ptr<ui::Button> createButton(const std::string& title, void (MedicineListViewController::*action)());

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }

    const DataItemPtr& detail() const { return detail_; }
    bool readonly() const { return readonly_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& buttonView() const { return buttonView_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }

protected:
    void viewDidLoad() override;

private:
    void decide(int status);

    DataItemPtr detail_;
    bool readonly_ = false;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ui::View> headView_;
    std::shared_ptr<MorningCheckCard> checkCard_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> buttonView_;
    bool sending_ = false;
};
