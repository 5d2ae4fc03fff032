#include "MineGapCell.h"

#include "platform/ui/TableViewCell.h"

void MineGapCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(false);
    setBgColor(ui::Color::clear());
}
