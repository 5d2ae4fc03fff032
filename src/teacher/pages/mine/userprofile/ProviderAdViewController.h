#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/form/view/ImageAddGridViewDelegate.h"
#include "shared/pages/dict/AssociateDictDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

namespace ui {
class BarButtonItem;
}

// "自我宣传": an organisation's or independent teacher's advert: name, address,
// promotion pictures (each kept on the server as it is added, replaced or
// removed), contact telephone and introduction.
class ProviderAdViewController : public BaseViewController,
                                 public ListViewDelegate,
                                 public FormDataCellDelegate,
                                 public AssociateDictDelegate,
                                 public ImageAddGridViewDelegate {
public:
    static constexpr const char* kSavedNotify = "ProviderAdViewControllerNotify";
    static constexpr const char* kBuiltInNote
        = "自我宣传信息一旦保存，认证通过以后将不能随意修改，如有特殊情况需更改基本信息请联系Orvalis客服。";

    std::string className() const override { return "ProviderAdViewController"; }

    void setupFormData();
    std::shared_ptr<ui::View> buildTableFooterView();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType) override;
    void onChangedData(ImageAddGridView& grid, const DataItemArrayPtr& list) override;
    bool addImageData(ImageAddGridView& grid, const DataBytes& imageData, Callback callback) override;
    bool replaceItem(
        ImageAddGridView& grid, const DataItemPtr& item, const DataBytes& imageData, Callback callback) override;
    bool removeItem(ImageAddGridView& grid, const DataItemPtr& item, Callback callback) override;
    void submitData() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const DataResultPtr& adInfo() const { return adInfo_; }
    const DataItemArrayPtr& imageItems() const { return imageItems_; }
    const std::shared_ptr<ui::BarButtonItem>& saveButton() const { return saveButton_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<ui::BarButtonItem> saveButton_;
    DataResultPtr adInfo_;
    DataItemArrayPtr imageItems_;
};
