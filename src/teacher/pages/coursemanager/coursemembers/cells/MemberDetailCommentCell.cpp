#include "MemberDetailCommentCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace member_detail_comment {

constexpr double kMargin = 10;

double valueHeight(const std::string& text, double width)
{
    if (text.empty())
        return 0;
    auto label = ViewUtil::labelBlack(14);
    label->setNumberOfLines(0);
    label->setText(text);
    label->setFrame({ 0, 0, width, 0 });
    UILabelORV::autoFitHeight(*label);
    return label->frame().size.height;
}

bool lastRowOf(ListView& listView, ui::IndexPath indexPath)
{
    auto section = listView.dataOfSection(indexPath.section);
    return section && std::size_t(indexPath.row) + 1 == section->listData()->getItemsCount();
}

} // namespace member_detail_comment

double MemberDetailCommentCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    using namespace member_detail_comment;
    auto row = listView.dataOfIndexPath(indexPath);
    const double width = listView.bounds().size.width - 2 * kMargin;
    double height = StringLinesUtil::heightForLineNum(1, 12) + 5 + 5
        + valueHeight(row ? DataItemFormData::cellValue(*row) : std::string(), width) + 5;
    if (lastRowOf(listView, indexPath))
        height += 5;
    return std::ceil(height);
}

void MemberDetailCommentCell::bindCellView()
{
    using namespace member_detail_comment;
    DataTableCell::bindCellView();
    setBgColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = listWidth() - 2 * kMargin;
    titleLabel_ = ViewUtil::labelBlack(12);
    titleLabel_->setTextColor(*UIColorORV::fromString("#797979"));
    titleLabel_->setFrame({ kMargin, 0, width, 0 });
    valueLabel_ = ViewUtil::labelBlack(14);
    valueLabel_->setTextColor(ui::Color::black());
    valueLabel_->setNumberOfLines(0);
    valueLabel_->setFrame({ kMargin, 0, width, 0 });
    bottomLine_ = ViewUtil::lineGrayHorizontal(listWidth());
    for (const std::shared_ptr<ui::View>& view :
        std::initializer_list<std::shared_ptr<ui::View>> { titleLabel_, valueLabel_, bottomLine_ })
        contentView().addSubview(view);
}

bool MemberDetailCommentCell::isLastRow() const
{
    auto list = listView();
    return list && member_detail_comment::lastRowOf(*list, indexPath());
}

void MemberDetailCommentCell::bindCellData()
{
    using namespace member_detail_comment;
    DataTableCell::bindCellData();
    if (!detail())
        return;
    const double width = listWidth() - 2 * kMargin;
    titleLabel_->setText(DataItemFormData::cellTitle(*detail()));
    titleLabel_->setFrame({ kMargin, 0, width, 0 });
    UILabelORV::autoFitHeight(*titleLabel_);
    valueLabel_->setText(DataItemFormData::cellValue(*detail()));
    valueLabel_->setFrame({ kMargin, titleLabel_->frame().maxY() + 5, width, 0 });
    UILabelORV::autoFitHeight(*valueLabel_);
    bottomLine_->setHidden(!isLastRow());
    setNeedsLayout();
}

void MemberDetailCommentCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!titleLabel_)
        return;
    const ui::Rect bounds = contentView().bounds();
    const double group = titleLabel_->frame().size.height + 5 + valueLabel_->frame().size.height;
    ui::Rect title = titleLabel_->frame();
    title.origin.y = std::floor((bounds.size.height - group) / 2);
    titleLabel_->setFrame(title);
    ui::Rect value = valueLabel_->frame();
    value.origin.y = title.maxY() + 5;
    valueLabel_->setFrame(value);
    ui::Rect line = bottomLine_->frame();
    line.origin.y = bounds.size.height - line.size.height;
    bottomLine_->setFrame(line);
}
