#pragma once

#include "teacher/pages/classgroup/NewManage/AddNewsViewController.h"

namespace ui {
class TextField;
class View;
} // namespace ui

// Writes a class activity, or changes one ("班级活动"): the news editor with
// the place, the start, end and enrolment-end times and the head count. The
// place is typed into a box over the page, which starts from the place shown.
class AddActivityViewController : public AddNewsViewController {
public:
    static std::shared_ptr<AddActivityViewController> openAddActivityViewControllerWithId(
        const std::shared_ptr<ui::ViewController>& from, const std::optional<std::string>& uid);
    std::string className() const override { return "AddActivityViewController"; }
    static std::int32_t typeOfManage() { return 2; }
    std::int32_t manageType() const override { return typeOfManage(); }

    // The place row opens the address box.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void showAddressBox();
    // "确定": the place becomes the box's text.
    void onAddressOK();
    // "取消".
    void onAddressCancel();

    const std::shared_ptr<ui::View>& addressLayer() const { return addressLayer_; }
    const std::shared_ptr<ui::TextField>& addressField() const { return addressField_; }
    DataItemPtr addressRow() const { return addressRow_; }

protected:
    std::string editorTitle() const override { return "班级活动"; }
    std::string titlePlaceholder() const override { return "请输入活动标题"; }
    std::string contentPlaceholder() const override { return "请输入活动内容"; }
    int gridType() const override { return 2; }
    void buildActivityRows() override;
    void setDetail(const DataItemPtr& detail) override;

private:
    void buildAddressBox();

    DataItemPtr addressRow_;
    std::shared_ptr<ui::View> addressLayer_;
    std::shared_ptr<ui::TextField> addressField_;
};
