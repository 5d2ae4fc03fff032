#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class LaceView;
class ListView;

namespace ui {
class Button;
class Label;
} // namespace ui

// The parents of a home–school task who have completed it (type 2), each
// with the post by which they did, shown read-only; or those who have not
// (any other type), with "再次推送" to push the task to them again. The
// summary bar counts from the detail record the page was opened with. The
// list is read once, when the page is built.
class EducationUnfinishedViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr int kTypeDone = 2;
    static constexpr int kTypeUndone = 3;
    static constexpr double kBottomHeight = 49;

    ~EducationUnfinishedViewController() override;
    std::string className() const override { return "EducationUnfinishedViewController"; }

    // Pushes the list of the task's detail record onto `from`'s stack.
    static std::shared_ptr<EducationUnfinishedViewController> openEducationFinishedOrUnfinished(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item, int type);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    // "再次推送": asks, then pushes the task again and shows the reply.
    void againPushed();

    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::Label>& summaryLabel() const { return summaryLabel_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }

private:
    DataItemPtr item_;
    int type_ = kTypeUndone;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::Label> summaryLabel_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Button> bottomBtn_;
    std::shared_ptr<LaceView> laceView_;
    // A push is on its way: a second one would be counted twice by the service.
    bool repushing_ = false;
};
