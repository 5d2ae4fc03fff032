#pragma once

#include "ChooseCategoryViewControllerDelegate.h"
#include "CourseDictColumnsViewController.h"

#include <memory>

namespace ui {
class BarButtonItem;
}

// Picks a course category: a tap checks an entry and "完成" hands the checked
// entry to the delegate and closes the page.
class ChooseCategoryViewController : public CourseDictColumnsViewController {
public:
    // Pushes the page from `from` and answers it.
    static std::shared_ptr<ChooseCategoryViewController> openChooseCategoryViewController(
        const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ChooseCategoryViewControllerDelegate> delegate);

    std::string className() const override { return "ChooseCategoryViewController"; }

    std::shared_ptr<ChooseCategoryViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChooseCategoryViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::BarButtonItem>& doneButton() const { return doneButton_; }

    // "完成": the checked entry goes to the delegate; nothing without one.
    void onDone();

protected:
    void viewDidLoad() override;
    DataSilentLoaderPtr requestDict(ApiCallback callback) override;
    std::optional<std::string> emptyReplyText(const DataResult& reply) const override;
    SectionData::CellClass leftCellClass() const override;
    SectionData::CellClass rightCellClass() const override;
    void onRightListChanged() override;
    void onEntryChecked(const DataItemPtr&) override { }

private:
    std::weak_ptr<ChooseCategoryViewControllerDelegate> delegate_;
    std::shared_ptr<ui::BarButtonItem> doneButton_;
};
