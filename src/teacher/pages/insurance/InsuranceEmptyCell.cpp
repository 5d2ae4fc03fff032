#include "InsuranceEmptyCell.h"

#include "InsuranceListViewController.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace insurance_empty_cell {

constexpr double kFontSize = 14;

double messageHeight(const std::string& message, double width)
{
    return std::ceil(NSStringMisc::sizeWithFontSize(message, kFontSize, width).height);
}

} // namespace insurance_empty_cell

std::string InsuranceEmptyCell::getErrorMessage(ListView& listView, int section)
{
    auto data = listView.dataOfSection(section);
    return data ? data->listData()->message() : std::string();
}

double InsuranceEmptyCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    const double width = std::max(0.0, listView.frame().width() - 20);
    return insurance_empty_cell::messageHeight(getErrorMessage(listView, indexPath.section), width) + 70;
}

void InsuranceEmptyCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    messageLabel_ = ui::Label::create();
    messageLabel_->setFont(ui::Font::systemFont(insurance_empty_cell::kFontSize));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(messageLabel_);
    inviteButton_
        = ViewUtil::buttonOrange("马上邀请", { 100, 40 }, os::bindWeak(this, &InsuranceEmptyCell::onInviteParents));
    contentView().addSubview(inviteButton_);
}

void InsuranceEmptyCell::bindCellData()
{
    auto list = listView();
    if (!list)
        return;
    const double width = std::max(0.0, list->frame().width() - 20);
    const std::string message = getErrorMessage(*list, indexPath().section);
    messageLabel_->setText(message);
    messageLabel_->setFrame({ 10, 10, width, insurance_empty_cell::messageHeight(message, width) });
    inviteButton_->setFrame({ 10, messageLabel_->frame().maxY() + 10, width, 40 });
}

void InsuranceEmptyCell::onInviteParents()
{
    auto list = listView();
    if (auto page = list ? std::dynamic_pointer_cast<InsuranceListViewController>(list->ctrl()) : nullptr)
        page->onInviteParents();
}
