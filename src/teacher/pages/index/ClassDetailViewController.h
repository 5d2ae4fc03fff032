#pragma once

#include "classdetailbtn/TransformClassViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/ButtonGroupDelegate.h"

#include <functional>
#include <memory>
#include <string>

class ButtonGroupView;
class ClassDetailGrirdView;
class DataSilentLoader;
class ListView;
class TransformClassView;

namespace ui {
class Button;
}

// One class: its teachers as a list (a tap offers to call them) and its
// children as a grid of pictures under it (a tap opens the child's record).
// "编辑" on the right of the bar switches to edit mode, in which teachers and
// children can be ticked and an action bar removes them, moves them to
// another class, moves the class up a grade or adds a child. The class is
// loaded again whenever the page comes into view.
class ClassDetailViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public ButtonGroupDelegate,
                                  public TransformClassViewDelegate {
public:
    // Pushes the page of that class from `from`.
    static std::shared_ptr<ClassDetailViewController> openClassDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId, const std::string& name);
    // The same for a class of a known school (a school of a headmaster of several).
    static std::shared_ptr<ClassDetailViewController> openClassDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId, const std::string& name,
        const std::string& schoolId);

    ~ClassDetailViewController() override;
    std::string className() const override { return "ClassDetailViewController"; }

    // Loads the class again.
    void reload();
    void loadData();
    // Turns edit mode on or off.
    void onEdit();
    bool isEditMode() const;

    // --- Class member operations
    // The action bar: 0 remove, 1 transfer, 2 upgrade, 3 add a child.
    void buttonGroupView(ButtonGroupView& view, int index) override;
    // Collects the ticked children and teachers; false (with a tip) when none is ticked.
    bool checkSelected();
    void removeClassMember();
    void upgradeClass();
    void transferClassMember(const DataItemPtr& item);
    void onTransformClassView(TransformClassView& view, const DataItemPtr& pickedItem) override;

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& classId() const { return classId_; }
    const std::string& name() const { return name_; }
    // The school of the class: the one the opener named, else the user's.
    std::string schoolId() const;
    const std::string& studentIds() const { return studentIds_; }
    const std::string& teacherIds() const { return teacherIds_; }
    const DataResultPtr& dataResult() const { return dataResult_; }
    const std::shared_ptr<ui::Button>& btnEdit() const { return btnEdit_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ButtonGroupView>& editBtns() const { return editBtns_; }
    const std::shared_ptr<ClassDetailGrirdView>& classDetailGrirdView() const { return classDetailGrirdView_; }
    const std::shared_ptr<TransformClassView>& transFormClassView() const { return transFormClassView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Shows the spinner tip, then runs `step` 0.5 s later while the page lives.
    void afterSpinner(std::function<void(ClassDetailViewController&)> step);
    void showData(const DataResultPtr& reply);
    void openStudent(const DataItemPtr& student);

    std::shared_ptr<ui::Button> btnEdit_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ButtonGroupView> editBtns_;
    std::shared_ptr<ClassDetailGrirdView> classDetailGrirdView_;
    std::shared_ptr<TransformClassView> transFormClassView_;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    DataResultPtr dataResult_;
    std::string studentIds_;
    std::string teacherIds_;
    std::string name_;
    std::string classId_;
    std::string schoolId_;
};
