#include "PointDetailEmptyCell.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

double PointDetailEmptyCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void PointDetailEmptyCell::bindCellView()
{
    setBgColor(ui::Color::white());
    date_ = ViewUtil::labelBlack(12);
    type_ = ViewUtil::labelBlack(12);
    type_->setTextAlignment(ui::TextAlignment::Center);
    point_ = ViewUtil::labelBlack(12);
    point_->setTextAlignment(ui::TextAlignment::Right);
    for (const auto& label : { date_, type_, point_ })
        contentView().addSubview(label);
}

void PointDetailEmptyCell::bindCellData()
{
    const auto& row = detail();
    date_->setText(row ? row->getString("createDateStr") : std::string());
    type_->setText(row ? row->getString("typeName") : std::string());
    point_->setText(row ? row->getString("score") : std::string());
    setNeedsLayout();
}

void PointDetailEmptyCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double column = (listWidth() - 40) / 3;
    double x = 20;
    for (const auto& label : { date_, type_, point_ }) {
        label->sizeToFit();
        const double h = label->frame().height();
        label->setFrame({ x, (height - h) / 2, column, h });
        x += column;
    }
}
