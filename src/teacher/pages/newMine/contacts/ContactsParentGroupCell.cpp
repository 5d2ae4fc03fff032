#include "ContactsParentGroupCell.h"

#include "shared/util/ViewUtil.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kFamilyRowHeight = 44;

} // namespace

double ContactsParentGroupCell::heightForCell(ListView&, ui::IndexPath)
{
    return kFamilyRowHeight;
}

void ContactsParentGroupCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    title_ = ui::Label::create();
    title_->setFont(ui::Font::systemFont(14));
    title_->setTextColor(ui::Color::black());
    title_->setText("进入亲友群聊天");
    contentView().addSubview(title_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void ContactsParentGroupCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const auto bounds = contentView().bounds();
    title_->sizeToFit();
    auto size = title_->frame().size;
    title_->setFrame({ 10, (bounds.size.height - size.height) / 2, size.width, size.height });
    auto arrow = arrow_->frame().size;
    arrow_->setFrame(
        { bounds.size.width - 10 - arrow.width, (bounds.size.height - arrow.height) / 2, arrow.width, arrow.height });
}
