#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}
class ORVMorningCheckGirdView;
class TwoTitleView;

// Today's overview at the gate: every child checked today as a tile coloured
// by status. A tile can be marked and, after "状态修改", checked again.
class ORVMorningCheckController : public BaseViewController {
public:
    std::string className() const override { return "ORVMorningCheckController"; }

    void loadCheckData();
    void statusBtnClick();
    void loadQRCodeData();
    // The grid's tap on a tile.
    void didSelectItem(int index);

    const std::shared_ptr<ORVMorningCheckGirdView>& girdView() const { return girdView_; }
    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<ui::Button>& statusButton() const { return statusButton_; }
    const DataItemArrayPtr& items() const { return items_; }
    const std::string& qrCode() const { return qrCode_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ORVMorningCheckGirdView> girdView_;
    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> statusButton_;
    DataItemArrayPtr items_;
    std::string qrCode_;
};
