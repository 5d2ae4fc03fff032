#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;

namespace ui {
class Button;
class View;
} // namespace ui

// Creates a live broadcast from a title, a cover picture and a start and
// end time, then goes straight to the live source page for it.
class AddLiveListViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr double kButtonBarHeight = 65;
    // The upload type of a broadcast's cover picture.
    static constexpr std::int32_t kCoverUploadType = 8;

    std::string className() const override { return "AddLiveListViewController"; }

    void setupFormSetting();
    void setUpFormData();
    void createBtn();
    void submitData() override;
    void gotoLive(const DataItemPtr& record);
    void onCellImageChanged(const DataItemPtr& row) override;

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::string& imgUrl() const { return imgUrl_; }
    const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }
    bool isUploading() const { return uploading_ > 0; }

protected:
    void init() override;
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    void layoutForKeyboard(double keyboardHeight);

    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::string imgUrl_;
    std::shared_ptr<ui::View> buttonBar_;
    std::shared_ptr<ui::Button> submitBtn_;
    // Cover uploads on their way; the broadcast is created only after them.
    int uploading_ = 0;
};
