#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/classselector/ClassSelectorDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FormData;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// Publishes a campus news item (type 1) or an activity (type 2): a subject,
// a text and pictures uploaded as they are added; an activity also has its
// start date, enrolment deadline, number of places, the classes it is for
// and whether the teachers get it too. "确认发布" at the foot sends it; a
// success announces the new post by its type and closes the page, a failure
// keeps every value for another try.
class PublishActivityViewController : public BaseViewController,
                                      public ListViewDelegate,
                                      public FormDataCellDelegate,
                                      public ClassSelectorDelegate {
public:
    enum : std::int32_t { kTypeNews = 1, kTypeActivity = 2 };
    static constexpr std::int32_t kUploadType = 5;
    static constexpr const char* kDynamicPublishSuccessNotify = "DynamicPublishSuccessNotify";
    static constexpr const char* kActivityPublishSuccessNotify = "ActivityPublishSuccessNotify";

    static std::shared_ptr<PublishActivityViewController> openPublishActivityViewController(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t type);

    std::string className() const override { return "PublishActivityViewController"; }

    // The confirm button's action.
    void onSubmit();
    // The class picker's answer: the checked classes' ids joined with ",".
    void selectorIds(const std::string& ids);

    // ClassSelectorDelegate
    void selector(ClassSelector& selector, const std::string& ids) override;
    // FormDataCellDelegate
    void switchValueDidChange(const DataItemPtr& row) override;
    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    std::int32_t type() const { return type_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<UIORVEditToolbar>& editToolbar() const { return editToolbar_; }
    bool sendToTeacher() const { return sendToTeacher_; }
    const std::optional<std::string>& classIds() const { return classIds_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void addRows();
    std::shared_ptr<ui::View> createFooter(double width);

    std::int32_t type_ = kTypeNews;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> listView_;
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<UIORVEditToolbar> editToolbar_;
    bool sendToTeacher_ = true;
    std::optional<std::string> classIds_;
};
