#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>

class FormData;
class FormView;
class UIORVEditToolbar;

// Publishes a post to the square: a text of up to 200 characters (counted,
// not enforced) and up to nine pictures uploaded as they are picked; at
// least one of the two. On success the square refreshes and the form closes;
// a failure keeps the text and the pictures for another try.
class SquarePublishViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr const char* kSquarePublishSuccessNotify = "SquarePublishSuccessNotify";
    static constexpr std::int32_t kSquareUploadType = 1;
    static constexpr std::int32_t kSquareMaxWords = 200;

    std::string className() const override { return "SquarePublishViewController"; }

    void submitData() override;

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<UIORVEditToolbar>& editToolbar() const { return editToolbar_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void initFormSettings();
    void initFormData();

    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<UIORVEditToolbar> editToolbar_;
};
