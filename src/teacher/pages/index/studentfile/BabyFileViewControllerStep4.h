#pragma once

#include "BabyFileStepViewController.h"

#include "shared/pages/dict/DictionaryViewControllerDelegate.h"

#include <memory>
#include <string>

// Step 4 of the student record: two guardians, the first required. It saves
// on every press; its footer button then returns to the class detail page.
class BabyFileViewControllerStep4 : public BabyFileStepViewController, public DictionaryViewControllerDelegate {
public:
    static std::shared_ptr<BabyFileViewControllerStep4> openBabyFileViewControllerStep4(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "BabyFileViewControllerStep4"; }
    std::int32_t stepType() const override { return 4; }

    void onSave(SaveCaller caller) { save(caller); }

    // The form key of the row tapped last: a pick writes into that guardian's field.
    const std::string& lastTappedKey() const { return lastTappedKey_; }

    // DictionaryViewControllerDelegate
    void dictType(DictionaryViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) override;

protected:
    std::span<const Row> rows() const override;
    std::span<const Binding> bindings() const override;
    std::string footerTitle() const override { return "保存信息"; }
    void onRowTapped(const std::string& formKey) override;
    bool savesUnchanged() const override { return true; }
    void goNext() override;

private:
    std::string lastTappedKey_;
};
