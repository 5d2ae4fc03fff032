#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/Image.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/pages/dict/DictViewControllerDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "身份认证": name, certificate type and number and a photo of the certificate,
// sent for review (verify type 1); the photo goes as a file when one was
// picked here.
class IDIdentifyViewController : public BaseViewController,
                                 public ListViewDelegate,
                                 public FormDataCellDelegate,
                                 public DictViewControllerDelegate {
public:
    static constexpr std::int32_t kVerifyType = 1;
    static constexpr const char* kSavedNotify = "IDIdentifyViewControllerNotify";
    static constexpr const char* kBuiltInNote
        = "身份认证信息一旦保存，认证通过以后将不能随意修改，如有特殊情况需更改基本信息请联系Orvalis客服。";

    std::string className() const override { return "IDIdentifyViewController"; }

    void setupFormData();
    std::shared_ptr<ui::View> buildTableFooterView();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void dictType(DictViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) override;
    void onCellImageChanged(const DataItemPtr& row) override;
    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const DataResultPtr& userInfo() const { return userInfo_; }
    const ui::ImagePtr& pickedImage() const { return pickedImage_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    DataResultPtr userInfo_;
    ui::ImagePtr pickedImage_;
};
