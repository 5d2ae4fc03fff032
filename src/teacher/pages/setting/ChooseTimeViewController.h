#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;

// Adds a do-not-disturb period: a start and an end time, sent with "完成".
class ChooseTimeViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr const char* kRefreshNotify = "ReFreshMessageNoDisturbViewController";
    static constexpr const char* kStartKey = "startDateStr";
    static constexpr const char* kEndKey = "endDateStr";

    std::string className() const override { return "ChooseTimeViewController"; }

    // A picked time ("HH:mm") as the periods keep it ("H:mm").
    static std::string periodTime(const std::string& picked);

    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
};
