#include "FormMultiEditCell.h"

#include "FormCellViews.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"

#include <algorithm>

double FormMultiEditCell::topPartHeight(bool hasTitle)
{
    return hasTitle ? FormCellViews::lineHeight(14) + 15 : 10;
}

double FormMultiEditCell::disabledTextHeight(const std::string& text, double listWidth)
{
    double lineHeight = FormCellViews::lineHeight(14);
    return std::max(FormCellViews::textHeight(text, 14, listWidth - 20), lineHeight) + 20;
}

double FormMultiEditCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return topPartHeight(false) + 70;
    double top = topPartHeight(!DataItemFormData::cellTitle(*row).empty());
    if (DataItemFormData::disabled(*row))
        return top + disabledTextHeight(DataItemFormData::formValue(*row), listView.frame().width());
    return top + 70;
}

void FormMultiEditCell::bindCellView()
{
    FormCellViews::addTitleViews(*this, requiredMark_, title_);
    textView_ = UIPlaceHolderTextView::initWithFrame({ 5, 5, 0, textAreaHeight() });
    textView_->setFont(ui::Font::systemFont(14));
    textView_->setTextColor(ui::Color::black());
    textView_->setBackgroundColor(ui::Color::clear());
    auto self = os::sharedSelf(this);
    textView_->setTextViewDelegate(self);
    contentView().addSubview(textView_);
}

void FormMultiEditCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    std::string titleText = DataItemFormData::cellTitle(*row);
    title_->setText(titleText);
    title_->setHidden(titleText.empty());
    requiredMark_->setHidden(titleText.empty() || !DataItemFormData::isRequired(*row));
    textView_->setPlaceholder(DataItemFormData::placeholder(*row));
    textView_->setText(DataItemFormData::formValue(*row));
    textView_->setEditable(!DataItemFormData::disabled(*row));
    if (bottomLine())
        bottomLine()->setHidden(!DataItemFormData::hasBottomLine(*row));
    setNeedsLayout();
}

void FormMultiEditCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double width = listWidth();
    double lineHeight = FormCellViews::lineHeight(14);
    title_->setFrame({ 10, 10, std::max(0.0, width - 20), lineHeight });
    FormCellViews::placeRequiredMark(*requiredMark_, title_->frame().midY());
    double top = title_->isHidden() ? 5 : title_->frame().maxY() + 5;
    double height = textAreaHeight();
    if (detail() && DataItemFormData::disabled(*detail()))
        height = disabledTextHeight(textView_->text(), width);
    textView_->setFrame({ 5, top, std::max(0.0, width - 10), height });
}

void FormMultiEditCell::writeTrimmed(ui::TextView& textView)
{
    if (detail())
        DataItemFormData::setFormValue(*detail(), NSStringMisc::trim(textView.text()));
}

bool FormMultiEditCell::textViewShouldBeginEditing(ui::TextView& textView)
{
    writeTrimmed(textView);
    return true;
}

void FormMultiEditCell::textViewDidBeginEditing(ui::TextView& textView)
{
    writeTrimmed(textView);
}

void FormMultiEditCell::textViewDidChange(ui::TextView& textView)
{
    writeTrimmed(textView);
    FormCellViews::sendEditingChanged(*this, textView);
}

bool FormMultiEditCell::textViewShouldEndEditing(ui::TextView& textView)
{
    writeTrimmed(textView);
    FormCellViews::sendEditingChanged(*this, textView);
    return true;
}

void FormMultiEditCell::textViewDidEndEditing(ui::TextView& textView)
{
    writeTrimmed(textView);
    FormCellViews::sendEndEdited(*this, textView);
}
