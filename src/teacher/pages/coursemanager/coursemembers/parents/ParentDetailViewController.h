#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "查看家长": a parent with the phone and remark, then the parent's children
// ("TA的宝宝"), each opening the child's page; the phone row calls the parent
// after a confirmation.
class ParentDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<ParentDetailViewController> openWidthCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
        const std::string& parentId, const std::string& parentName);

    std::string className() const override { return "ParentDetailViewController"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& courseId() const { return courseId_; }
    const std::string& parentId() const { return parentId_; }
    const std::string& parentName() const { return parentName_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    std::string courseId_;
    std::string courseTitle_;
    std::string parentId_;
    std::string parentName_;
    std::shared_ptr<FormView> formView_;
};
