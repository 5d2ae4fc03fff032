#include "AssociateDictEmptyCell.h"

#include "AddAssociateDictViewController.h"
#include "AssociateDictViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/listview/ListView.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kEmptyMargin = 10;
constexpr double kEmptyButtonHeight = 40;
constexpr double kEmptyMessageFont = 12;
constexpr double kEmptyExtraHeight = 70;

std::string emptyTipsOf(ListView& listView)
{
    auto picker = std::dynamic_pointer_cast<AssociateDictViewController>(listView.ctrl());
    return picker ? picker->dictEmptyTips() : std::string();
}

} // namespace

double AssociateDictEmptyCell::heightForCell(ListView& listView, ui::IndexPath)
{
    const double width = listView.frame().size.width - 2 * kEmptyMargin;
    return NSStringMisc::sizeWithFontSize(emptyTipsOf(listView), kEmptyMessageFont, width).height + kEmptyExtraHeight;
}

std::shared_ptr<AssociateDictViewController> AssociateDictEmptyCell::picker() const
{
    auto list = listView();
    return list ? std::dynamic_pointer_cast<AssociateDictViewController>(list->ctrl()) : nullptr;
}

void AssociateDictEmptyCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Takes the taps beside the button, so the list does not refresh.
    absorber_ = std::make_shared<ui::Control>();
    contentView().addSubview(absorber_);
    messageLabel_ = ViewUtil::labelBlack(kEmptyMessageFont);
    messageLabel_->setNumberOfLines(0);
    contentView().addSubview(messageLabel_);
    addButton_ = ViewUtil::buttonOrange(
        "添加", { 100, kEmptyButtonHeight }, os::bindWeak(this, &AssociateDictEmptyCell::onAdd));
    contentView().addSubview(addButton_);
}

void AssociateDictEmptyCell::bindCellData()
{
    DataTableCell::bindCellData();
    if (auto page = picker()) {
        messageLabel_->setText(page->dictEmptyTips());
        addButton_->setTitle(page->dictAddButtonText());
    }
    setNeedsLayout();
}

void AssociateDictEmptyCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!messageLabel_)
        return;
    const double width = listWidth() - 2 * kEmptyMargin;
    absorber_->setFrame(contentView().bounds());
    const double height = NSStringMisc::sizeWithFontSize(messageLabel_->text(), kEmptyMessageFont, width).height;
    messageLabel_->setFrame({ kEmptyMargin, kEmptyMargin, width, height });
    addButton_->setFrame({ kEmptyMargin, messageLabel_->frame().maxY() + kEmptyMargin, width, kEmptyButtonHeight });
}

void AssociateDictEmptyCell::onAdd()
{
    auto page = picker();
    if (!page)
        return;
    AddAssociateDictViewController::openAssociateDict(ControllerPresenter::presenterFor(*this), page->dictType(),
        page->dictPlaceholder(), page->dictInputValue(), page->delegate());
}
