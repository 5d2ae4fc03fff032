#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormView;

// "从课程导入学生", second step: the students of the chosen course; a
// confirmed tap adds the student to the target course, then the navigation
// returns to the page the import started from.
class ImportStudentsViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kNotify = "ImportStudentsViewControllerNotify";

    static std::shared_ptr<ImportStudentsViewController> openFromCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& fromCourseId,
        const std::string& fromCourseTitle, const std::string& toCourseId, const std::string& toCourseTitle,
        const std::weak_ptr<ui::ViewController>& backTo);

    std::string className() const override { return "ImportStudentsViewController"; }

    void importStudent(const DataItemPtr& student);

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& fromCourseId() const { return fromCourseId_; }
    const std::string& toCourseId() const { return toCourseId_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    void onImported(const DataResultPtr& reply);

    std::string fromCourseId_;
    std::string fromCourseTitle_;
    std::string toCourseId_;
    std::string toCourseTitle_;
    std::weak_ptr<ui::ViewController> successBackTo_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<DataSilentLoader> request_;
};
