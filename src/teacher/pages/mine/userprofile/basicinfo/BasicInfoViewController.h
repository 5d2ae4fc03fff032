#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "platform/ui/Image.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"
#include "teacher/pages/register/UserTypePickViewControllerDelegate.h"

#include <memory>
#include <string>

class FormView;
class DataSilentLoader;

namespace ui {
class BarButtonItem;
}

// "个人基本信息" of the profile hub: full name, nick name, sex, head picture and
// identity, saved with the head picture as a file when one was picked here.
class BasicInfoViewController : public BaseViewController,
                                public ListViewDelegate,
                                public EventLoadingViewDelegate,
                                public FormDataCellDelegate,
                                public UserTypePickViewControllerDelegate {
public:
    static constexpr const char* kSavedNotify = "BasicInfoViewControllerNotify";
    static constexpr const char* kBuiltInNote
        = "基本信息一旦保存，认证通过以后将不能随意修改，如有特殊情况需更改基本信息请联系Orvalis客服。";

    ~BasicInfoViewController() override;
    std::string className() const override { return "BasicInfoViewController"; }

    void loadUserInfoData();
    void setupFormView();
    void setupFormSettings();
    void setupFormData();
    std::shared_ptr<ui::View> buildTableFooterView();

    // The user-type picker's pick: a record with "id" and "value".
    void onUserTypePickViewController(UserTypePickViewController& picker, const DataItemPtr& pickedItem) override;

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void reloadByEventLoadingView(EventLoadingView& view) override;
    void onCellImageChanged(const DataItemPtr& row) override;
    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const DataResultPtr& userInfo() const { return userInfo_; }
    const ui::ImagePtr& headImgData() const { return headImgData_; }
    const std::shared_ptr<ui::BarButtonItem>& saveButton() const { return saveButton_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ui::BarButtonItem> saveButton_;
    std::shared_ptr<DataSilentLoader> loader_;
    DataResultPtr userInfo_;
    ui::ImagePtr headImgData_;
};
