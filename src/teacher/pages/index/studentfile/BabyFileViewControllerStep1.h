#pragma once

#include "BabyFileStepViewController.h"

#include "shared/pages/dict/DictionaryViewControllerDelegate.h"
#include "shared/pages/dict/GetClassViewControllerDelegate.h"

#include "platform/ui/Image.h"

#include <memory>
#include <string>

// Step 1 of the student record: basic data and the head picture. A picture
// picked on the row is uploaded at once; the save sends the address of the
// last upload that succeeded on this page.
class BabyFileViewControllerStep1 : public BabyFileStepViewController,
                                    public DictionaryViewControllerDelegate,
                                    public GetClassViewControllerDelegate {
public:
    static constexpr std::int32_t kHeadPictureUploadType = 8;

    // Pushes step 1 for the current student from `from`.
    static std::shared_ptr<BabyFileViewControllerStep1> openChildDetailViewControllerStep1(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "BabyFileViewControllerStep1"; }
    std::int32_t stepType() const override { return 1; }

    // The save of the bar and footer buttons.
    void submitData(SaveCaller caller) { save(caller); }

    const ui::ImagePtr& headImage() const { return headImage_; }
    const std::string& headImgUrl() const { return headImgUrl_; }
    const std::string& gradeId() const { return gradeId_; }

    // FormDataCellDelegate: the picture row picked a picture.
    void onCellImageChanged(const DataItemPtr& row) override;
    // DictionaryViewControllerDelegate
    void dictType(DictionaryViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) override;
    // GetClassViewControllerDelegate
    void dictItem(GetClassViewController& picker, const DataItemPtr& dictItem) override;

protected:
    std::span<const Row> rows() const override;
    std::span<const Binding> bindings() const override;
    void onRowTapped(const std::string& formKey) override;
    void dressRow(DataItem& row) override;
    bool checkBeforeChange() override;
    bool dataHasChanged() override;
    bool hasUnsavedEdits() override;
    void onSaved(const DataItem& item) override;
    DataItemPtr savedItem() override;
    std::optional<std::string> spinnerText() const override { return "处理中，请等待..."; }
    void goNext() override;

private:
    void uploadHeadImage();

    ui::ImagePtr headImage_;
    std::string headImgUrl_;
    // The uploaded picture the last save carried.
    std::string savedHeadImgUrl_;
    std::string gradeId_;
};
