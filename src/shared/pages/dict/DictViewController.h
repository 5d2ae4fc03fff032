#pragma once

#include "DictPickerPage.h"
#include "DictViewControllerDelegate.h"

#include <cstdint>
#include <memory>

// The identity-type and relation pickers of the parent form and the
// identity page. A caller may give the page a title of its own.
class DictViewController : public DictPickerPage {
public:
    using Delegate = std::weak_ptr<DictViewControllerDelegate>;

    // Identity document types (2).
    static std::shared_ptr<DictViewController> openIdTypePicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    // Relations to the child (3).
    static std::shared_ptr<DictViewController> openRelationPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);

    std::string className() const override { return "DictViewController"; }
    static std::string titleOfType(std::int32_t type);

    std::shared_ptr<DictViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

protected:
    std::string titleForType() const override { return titleOfType(dictType()); }
    SectionData::CellClass rowClass() const override;
    void picked(const DataItemPtr& item) override;

private:
    static std::shared_ptr<DictViewController> open(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t type, Delegate delegate);

    Delegate delegate_;
};
