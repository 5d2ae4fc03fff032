#include "MineListCell.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCatalogue.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kMineIconSide = 34;

} // namespace

double MineListCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void MineListCell::bindCellView()
{
    setBgColor(ui::Color::white());
    icon_ = ui::ImageView::create({ 10, 5, kMineIconSide, kMineIconSide });
    contentView().addSubview(icon_);
    title_ = ViewUtil::labelBlack(14);
    contentView().addSubview(title_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void MineListCell::bindCellData()
{
    const auto& row = detail();
    const std::string icon = row ? row->getString("icon") : std::string();
    icon_->setImage(icon.empty() ? nullptr : ImageCatalogue::picture("", icon));
    title_->setText(row ? row->getString("title") : std::string());
    setNeedsLayout();
}

void MineListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    title_->sizeToFit();
    auto title = title_->frame();
    title.origin = { icon_->frame().maxX() + 10, (height - title.size.height) / 2 };
    title_->setFrame(title);
    auto arrow = arrow_->frame();
    arrow.origin = { listWidth() - 10 - arrow.size.width, (height - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);
}
