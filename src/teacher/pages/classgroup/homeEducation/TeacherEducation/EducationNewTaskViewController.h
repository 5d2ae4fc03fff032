#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class ListView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// "任务": a new task for the session's class — a name, a text, optionally a
// piece of courseware as co-education material (teacher edition only), a
// due time and the range it is sent to. "发布" asks, saves, posts
// "EducationNewTaskPublishSucceed" and closes back to the task list; a failed
// save keeps everything typed and chosen. A courseware item shared as an
// in-app task ("EducationTaskSuccessNotify") becomes the task's material.
class EducationNewTaskViewController : public BaseViewController,
                                       public ListViewDelegate,
                                       public FormDataCellDelegate,
                                       public ui::PickerViewDataSource,
                                       public ui::PickerViewDelegate,
                                       public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kTaskSharedNotify = "EducationTaskSuccessNotify";

    ~EducationNewTaskViewController() override;
    std::string className() const override { return "EducationNewTaskViewController"; }

    // Opens an editor with the courseware record as its material, pushed onto
    // `from` with the navigation bar shown.
    static std::shared_ptr<EducationNewTaskViewController> openEducationNewTaskViewControllerWithItem(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item);
    // Makes the in-app share of a courseware item return to the live editor
    // (or open one) with that item; installed once by the app.
    static void installAsShareTarget();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Back and a successful publish return to the task list (closing any
    // courseware pages in between), else close the standard way.
    void closeViewController(bool animated = true) override;

    // --- Rows, range and publishing
    void setupSectionData();
    void loadTaskSenderData();
    void popupPickedView();
    void TapAciton();
    void onPublished();
    void receiptedNotify(const os::Notification& notification);

    // --- ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // --- FormDataCellDelegate
    void onEditingChanged(ui::View& input) override;
    // --- Range picker
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    void didSelectRow(ui::PickerView&, int row, int component) override;
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

    // --- State
    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }
    const DataItemArrayPtr& itemArray() const { return itemArray_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }
    const std::shared_ptr<ui::PickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<ui::View>& namePickView() const { return namePickView_; }
    bool isSaving() const { return saving_; }

protected:
    void init() override;

private:
    void closePicker();
    void recolourPublishButton();

    std::shared_ptr<FormData> formData_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Button> bottomBtn_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    DataItemPtr item_;
    DataItemArrayPtr itemArray_;
    std::shared_ptr<ui::PickerView> pickView_;
    std::shared_ptr<ui::View> namePickView_;
    bool saving_ = false;
};
