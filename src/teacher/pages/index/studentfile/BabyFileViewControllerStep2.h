/*
 * Declares a form page that receives picks from three kinds of picker and keeps a pair of texts
 * beside the form: the current non-farm type and the one last loaded or saved. The protected
 * overrides hook into the load and save steps of the base class and use that pair to decide
 * whether something changed and what is sent.
 */
#pragma once

#include "BabyFileStepViewController.h"

#include "shared/pages/dict/AccountSelectorViewController.h"
#include "shared/pages/dict/AddressSelectorViewController.h"
#include "shared/pages/dict/DictionaryViewControllerDelegate.h"

#include <memory>
#include <string>

// Step 2 of the student record: household and residence. The household
// nature may have a second level (the non-farm type of natures beginning with
// "非农业"), kept beside the form; the two residences keep every level picked.
class BabyFileViewControllerStep2 : public BabyFileStepViewController,
                                    public DictionaryViewControllerDelegate,
                                    public AddressSelectorDelegate,
                                    public AccountSelectorViewControllerDelegate {
public:
    static std::shared_ptr<BabyFileViewControllerStep2> openBabyFileViewControllerStep2(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "BabyFileViewControllerStep2"; }
    std::int32_t stepType() const override { return 2; }

    void onSave(SaveCaller caller) { save(caller); }

    const std::string& nonFarmType() const { return nonFarmType_; }
    const std::string& loadedNonFarmType() const { return loadedNonFarmType_; }

    // DictionaryViewControllerDelegate
    void dictType(DictionaryViewController& picker, std::int32_t dictType, const DataItemPtr& dictItem) override;
    // AddressSelectorDelegate
    void AddressSelectorViewController(::AddressSelectorViewController& page, const DataItemPtr& item) override;
    // AccountSelectorViewControllerDelegate
    void AccountSelectorViewController(::AccountSelectorViewController& page, const DataItemPtr& item) override;

protected:
    std::span<const Row> rows() const override;
    std::span<const Binding> bindings() const override;
    void onRowTapped(const std::string& formKey) override;
    void onStepDataLoaded(const DataItem& detail) override;
    // Adds the non-farm type to the base test, which cannot see it.
    bool dataHasChanged() override;
    bool checkChangedData() override;
    DataItemPtr savedItem() override;
    void onSaved(const DataItem& item) override;
    void goNext() override;

private:
    // True while the form's accountNature begins with the non-farm prefix.
    bool isNonFarmNature() const;

    // May hold a leftover type while the nature is not non-farm, so ask isNonFarmNature before
    // using it.
    std::string nonFarmType_;
    // The type the change test compares with; it moves on after a successful save.
    std::string loadedNonFarmType_;
};
