#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include "platform/ui/AttributedText.h"

#include <memory>
#include <string>

class LaceView;
class ListView;

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// "授权管理": the class teacher gives parents of the class the right to
// publish news, activities, notices and tasks. Each row toggles a parent's
// four rights in place and the tip bar says what the last toggle did; "添加"
// brings parents from the class's contacts with all four rights. Nothing is
// sent until "确认授权" is confirmed: then every row goes in one request and
// the list is loaded again.
class AuthorizationManageViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr double kButtonHeight = 48;
    static constexpr double kTipBarHeight = 35;

    ~AuthorizationManageViewController() override;
    std::string className() const override { return "AuthorizationManageViewController"; }

    // "添加": the parents' picker.
    void onAddManager();
    // The picker's choice: parents not yet among the rows join them.
    void addManagers(const DataItemArrayPtr& chosen);
    // "确认授权".
    void confirmedAuthorization();
    // "AuthorizationManagePositionChange".
    void receiveNotify(const os::Notification& notification);
    // The tip bar says what the last toggle of the record did.
    void updataTopTips(const DataItemPtr& record);

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& tipBar() const { return tipBar_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Button>& bottomButton() const { return bottomButton_; }
    const DataItemArrayPtr& listItems() const { return listItems_; }
    const ui::AttributedText& tips() const { return tips_; }
    // The rows the list holds now, edits and additions included.
    DataItemArrayPtr currentRows() const;

protected:
    void viewDidLoad() override;

private:
    void buildTipBar();

    std::shared_ptr<ui::View> tipBar_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<LaceView> tipLace_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Button> bottomButton_;
    DataItemArrayPtr listItems_;
    ui::AttributedText tips_;
};
