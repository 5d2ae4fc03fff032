#pragma once

#include "BabyFileStepViewController.h"

#include "shared/pages/dict/DictionaryViewControllerDelegate.h"

#include <memory>
#include <string>

// Step 3 of the student record: the child's special status.
class BabyFileViewControllerStep3 : public BabyFileStepViewController, public DictionaryViewControllerDelegate {
public:
    static std::shared_ptr<BabyFileViewControllerStep3> openBabyFileViewControllerStep3(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "BabyFileViewControllerStep3"; }
    std::int32_t stepType() const override { return 3; }

    void onSave(SaveCaller caller) { save(caller); }

    // DictionaryViewControllerDelegate
    void dictType(DictionaryViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) override;

protected:
    std::span<const Row> rows() const override;
    std::span<const Binding> bindings() const override;
    void onRowTapped(const std::string& formKey) override;
    void goNext() override;
};
