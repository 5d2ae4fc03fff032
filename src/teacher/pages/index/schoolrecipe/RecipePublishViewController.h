#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;
class UIORVEditToolbar;

// Publishes a meal plan: a text of at most 500 characters and pictures
// uploaded as they are added; at least one of the two.
class RecipePublishViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr std::int32_t kRecipeUploadType = 6;
    static constexpr std::int32_t kRecipeMaxWords = 500;

    static std::shared_ptr<RecipePublishViewController> openRecipePublishViewController();

    std::string className() const override { return "RecipePublishViewController"; }

    void onPublish();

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
