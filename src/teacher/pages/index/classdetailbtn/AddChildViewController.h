#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class ClassDetailViewController;
class FormData;
class FormView;

// Adds a child to the class of a class detail page: the name and one or two
// guardian phones; "添加" sends them and, once the service took the child,
// reloads the class and closes.
class AddChildViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes the form for the class of that page from `from`.
    static std::shared_ptr<AddChildViewController> openAddChildViewController(
        const std::shared_ptr<ui::ViewController>& from,
        const std::shared_ptr<ClassDetailViewController>& viewController);

    std::string className() const override { return "AddChildViewController"; }

    // The right bar button's action.
    void submitData();

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    std::shared_ptr<ClassDetailViewController> viewController() const { return viewController_.lock(); }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> formView_;
    std::weak_ptr<ClassDetailViewController> viewController_;
};
