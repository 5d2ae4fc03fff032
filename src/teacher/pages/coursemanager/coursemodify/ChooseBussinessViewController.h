#pragma once

#include "ChooseBussinessViewControllerDelegate.h"
#include "CourseDictColumnsViewController.h"

#include <memory>

// Picks the business circle of the provider's branch: the first tap on an
// entry hands it to the delegate and closes the page.
class ChooseBussinessViewController : public CourseDictColumnsViewController {
public:
    // Pushes the page from `from` and answers it.
    static std::shared_ptr<ChooseBussinessViewController> openWithDelegate(
        const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ChooseBussinessViewControllerDelegate> delegate);

    std::string className() const override { return "ChooseBussinessViewController"; }

    std::shared_ptr<ChooseBussinessViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChooseBussinessViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    void viewDidLoad() override;
    DataSilentLoaderPtr requestDict(ApiCallback callback) override;
    std::optional<std::string> emptyReplyText(const DataResult& reply) const override;
    SectionData::CellClass leftCellClass() const override;
    SectionData::CellClass rightCellClass() const override;
    void onEntryChecked(const DataItemPtr& entry) override;

private:
    std::weak_ptr<ChooseBussinessViewControllerDelegate> delegate_;
};
