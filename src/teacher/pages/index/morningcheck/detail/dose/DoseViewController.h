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

// Receives the photos of one medicine from the shooting page.
class ShootMedicineDelegate {
public:
    virtual ~ShootMedicineDelegate() = default;
    virtual void onShootMedicine(const DataItemArrayPtr& photos) = 0;
};

// Records that a child gets the family's medicine: the child card, the day's
// medicines as photo strips, "添加" to photograph another, and "确认" that
// sets the child's day to medicine and goes back to the gate scanner.
class DoseViewController : public BaseViewController, public ListViewDelegate, public ShootMedicineDelegate {
public:
    static std::shared_ptr<DoseViewController> showDoseViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail);
    std::string className() const override { return "DoseViewController"; }

    void initList();
    void addButton();
    void initMedicine();
    void onAdd();
    void onOK();
    void closeViewController(bool animated = true) override;
    void onShootMedicine(const DataItemArrayPtr& photos) override;
    std::shared_ptr<ui::Button> createButton(const std::string& title, void (DoseViewController::*action)());

    const DataItemPtr& detail() const { return detail_; }
    void setDetail(const DataItemPtr& detail) { detail_ = detail; }
    const std::shared_ptr<ListView>& list() const { return list_; }
    const std::shared_ptr<SectionData>& section() const { return section_; }
    const std::shared_ptr<MorningCheckCard>& checkCard() const { return checkCard_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }

protected:
    void viewDidLoad() override;

private:
    void backToScanner();

    DataItemPtr detail_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<MorningCheckCard> checkCard_;
    std::shared_ptr<ListView> list_;
    std::shared_ptr<SectionData> section_;
};
