#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/pages/common/ProviderDictDelagate.h"
#include "shared/view/BaseViewController.h"

#include "shared/api/PhoneProof.h"
#include <cstdint>
#include <memory>
#include <string>

class FormData;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// Page 3 of the start-up registration: who the new user is (head picture,
// nick name, sex, organisation, and for an organisation leader the licence
// and a description), or a skip. Either way it builds the registration
// record and opens the password page; it sends nothing itself but the
// picture uploads.
class PerfectDataViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public FormDataCellDelegate,
                                  public ProviderDictDelagate {
public:
    static constexpr std::int32_t kHeadUploadType = 8;
    static constexpr std::int32_t kLicenceUploadType = 3;

    static std::shared_ptr<PerfectDataViewController> openWithPerfectDataViewController(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t roleId, const std::string& phone,
        PhoneProof proof = {});
    std::string className() const override { return "PerfectDataViewController"; }

    // "下一步", and the return key on the form's last input row.
    void submitData() override;
    void jumpPass();
    void onCellImageChanged(const DataItemPtr& row) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onPickedProviderDict(const DataItemPtr& item) override;

    std::int32_t roleId() const { return roleId_; }
    const std::string& phone() const { return phone_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Button>& skipButton() const { return skipButton_; }
    const std::string& headImageUrl() const { return headImageUrl_; }
    const std::string& businessImageUrl() const { return businessImageUrl_; }
    const std::string& providerId() const { return providerId_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void buildRows();
    // The registration record: the form's values, the phone, the role and
    // the skip flag, and after a filled-in profile the uploaded addresses.
    DataItemPtr registrationRecord(bool skipped) const;
    void uploadFinished(const std::string& formKey, const DataResultPtr& reply);

    std::int32_t roleId_ = 0;
    std::string phone_;
    // The checked phone's proof pair: the uploads, the institution search
    // and the account go with it, as nobody is signed in yet.
    PhoneProof proof_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Button> skipButton_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    std::string headImageUrl_;
    std::string businessImageUrl_;
    std::string providerId_;
};
