#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;

// Changes one do-not-disturb period: its start, its end and its switch.
class NoDisturbDetailViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr const char* kRefreshNotify = "ReFreshNoDisturbDetailViewController";
    static constexpr const char* kEffectKey = "effect";

    std::string className() const override { return "NoDisturbDetailViewController"; }

    // Pushes the page for the period from `from`.
    static std::shared_ptr<NoDisturbDetailViewController> openChooseTimeViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& noDisturbId, const std::string& startTime,
        const std::string& endTime, const std::string& effect);

    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::string& noDisturbId() const { return noDisturbId_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::string noDisturbId_;
    std::string startTime_;
    std::string endTime_;
    std::string effect_;
};
