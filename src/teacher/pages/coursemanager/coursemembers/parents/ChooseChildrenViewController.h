#pragma once

#include "ChooseChildrenViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

namespace ui {
class BarButtonItem;
}

// "选择学生": the course's students as a check list for the add-parent form.
// A student the form was opened for stays chosen (checked and dimmed).
class ChooseChildrenViewController : public BaseViewController, public ListViewDelegate {
public:
    using Delegate = std::weak_ptr<ChooseChildrenViewControllerDelegate>;

    static std::shared_ptr<ChooseChildrenViewController> openWidthCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
        const std::string& childId, const std::string& childName, const DataItemArrayPtr& pickedUsers,
        Delegate delegate);

    std::string className() const override { return "ChooseChildrenViewController"; }

    void submitData();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const DataItemArrayPtr& pickedUsers() const { return pickedUsers_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::BarButtonItem>& doneButton() const { return doneButton_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void updateDoneButton();

    std::string courseId_;
    std::string courseTitle_;
    std::string childId_;
    std::string childName_;
    DataItemArrayPtr pickedUsers_;
    Delegate delegate_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::BarButtonItem> doneButton_;
};
