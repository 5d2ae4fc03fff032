#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "platform/ui/Image.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormData;
class FormView;

namespace ui {
class BarButtonItem;
}

// "个人基本信息" of the personal header: nick name, head picture and sex to
// change, phone, organisation and role to read. A picked head picture is
// uploaded at once; the save sends its address and the page stays open.
class PersonalDataViewController : public BaseViewController,
                                   public ListViewDelegate,
                                   public EventLoadingViewDelegate,
                                   public FormDataCellDelegate {
public:
    static constexpr const char* kSavedNotify = "ReFreshPersonalDataView";
    static constexpr std::int32_t kHeadPictureUploadType = 8;

    ~PersonalDataViewController() override;
    std::string className() const override { return "PersonalDataViewController"; }

    void loadUserInfoData();
    void reloadByEventLoadingView(EventLoadingView& view) override;
    void onCellImageChanged(const DataItemPtr& row) override;
    void submitData() override;

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const DataResultPtr& dataResult() const { return dataResult_; }
    const std::string& headImgUrl() const { return headImgUrl_; }
    const ui::ImagePtr& headImgData() const { return headImgData_; }
    const std::shared_ptr<ui::BarButtonItem>& saveButton() const { return saveButton_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void setupFormView();
    void uploadHeadPicture(const ui::ImagePtr& picture);

    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ui::BarButtonItem> saveButton_;
    std::shared_ptr<DataSilentLoader> loader_;
    DataResultPtr dataResult_;
    std::string headImgUrl_;
    ui::ImagePtr headImgData_;
};
