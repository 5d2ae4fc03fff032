#pragma once

#include "DictPickerPage.h"
#include "DictionaryViewControllerDelegate.h"

#include <cstdint>
#include <memory>

// The dictionary pickers of the student record pages, one opener a
// dictionary type. Each pushes the picker from `from`.
class DictionaryViewController : public DictPickerPage {
public:
    // The dictionary types of the service.
    enum Type : std::int32_t {
        kCertificate = 2,
        kRelationship = 3,
        kClass = 4,
        kNationality = 10,
        kGrade = 11,
        kStudyMode = 12,
        kBloodType = 13,
        kAccountNature = 14,
        kLeftBehind = 15,
        kHealth = 16,
        kCensusReg = 17,
        kOverseas = 18,
        kNation = 19,
    };
    using Delegate = std::weak_ptr<DictionaryViewControllerDelegate>;

    static std::shared_ptr<DictionaryViewController> openCertificatePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openRelationshipPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openClassPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openNationalityPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openGradePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openStudyModePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openBloodTypePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openAccountNaturePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openLeftBehindPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openhealthPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> opencensusRegPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openOverseasPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<DictionaryViewController> openNationPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);

    std::string className() const override { return "DictionaryViewController"; }
    // The title of a type of this picker; "" for a type outside its table.
    static std::string titleOfType(std::int32_t type);

    std::shared_ptr<DictionaryViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

protected:
    std::string titleForType() const override { return titleOfType(dictType()); }
    SectionData::CellClass rowClass() const override;
    void picked(const DataItemPtr& item) override;

private:
    static std::shared_ptr<DictionaryViewController> open(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t type, Delegate delegate);

    Delegate delegate_;
};
