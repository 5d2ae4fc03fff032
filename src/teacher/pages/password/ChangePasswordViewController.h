#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// The logged-in user's change of password: the current one and the new one
// twice. The service answers a new token, which replaces the session's, and
// the new password becomes the stored login password.
class ChangePasswordViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    std::string className() const override { return "ChangePasswordViewController"; }

    void onEditingChanged(ui::View& input) override;
    // The submit button, and the return key on the last input row.
    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ui::Label>& noteLabel() const { return noteLabel_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void setupFormSettings();
    void setupFormData();
    std::string value(const char* key) const;
    void updateSubmitButton();

    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Label> noteLabel_;
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
};
