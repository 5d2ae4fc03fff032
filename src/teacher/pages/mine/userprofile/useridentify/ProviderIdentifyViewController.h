#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/Image.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

namespace ui {
class BarButtonItem;
}

// "机构资质认证": the organisation's name and code with a photo of its code
// certificate, and its business licence number with a photo of the licence,
// sent for review (verify type 4); photos picked here go as files.
class ProviderIdentifyViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr std::int32_t kVerifyType = 4;
    static constexpr const char* kSavedNotify = "ProviderIdentifyViewControllerNotify";
    static constexpr const char* kBuiltInNote
        = "机构认证信息一旦保存，认证通过以后将不能随意修改，如有特殊情况需更改基本信息请联系Orvalis客服。";

    std::string className() const override { return "ProviderIdentifyViewController"; }

    std::shared_ptr<ui::View> buildTableFooterView();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void onCellImageChanged(const DataItemPtr& row) override;
    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const DataResultPtr& providerInfo() const { return providerInfo_; }
    const ui::ImagePtr& pickedOrganImage() const { return pickedOrganImage_; }
    const ui::ImagePtr& pickedBusinessImage() const { return pickedBusinessImage_; }
    const std::shared_ptr<ui::BarButtonItem>& saveButton() const { return saveButton_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<ui::BarButtonItem> saveButton_;
    DataResultPtr providerInfo_;
    ui::ImagePtr pickedOrganImage_;
    ui::ImagePtr pickedBusinessImage_;
};
