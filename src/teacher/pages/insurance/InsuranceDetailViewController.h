#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "查看状态": one claimed insurance; a tap on the phone row calls the parent.
class InsuranceDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<InsuranceDetailViewController> openInsuranceDetail(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& policy);

    std::string className() const override { return "InsuranceDetailViewController"; }

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const DataItemPtr& insuranceDetail() const { return insuranceDetail_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    DataItemPtr insuranceDetail_;
    std::shared_ptr<FormView> formView_;
};
