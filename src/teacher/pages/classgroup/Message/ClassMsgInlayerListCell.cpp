#include "ClassMsgInlayerListCell.h"

#include "ClassMsgListView.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/view/JigsawView.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr double kInlayerMediaSide = 100;
constexpr double kInlayerTextLeft = 110;

} // namespace

double ClassMsgInlayerListCell::heightForCell(ListView&, ui::IndexPath)
{
    return ClassMsgListView::kRowHeight;
}

void ClassMsgInlayerListCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    setBgColor(ui::Color::white());

    media_ = JigsawView::create({ 0, 0, kInlayerMediaSide, kInlayerMediaSide });
    media_->setBackgroundColor(ui::Color::white());
    contentView().addSubview(media_);

    text_ = ui::Label::create();
    text_->setFont(ui::Font::systemFont(14));
    text_->setTextColor(*UIColorORV::fromString("#333333"));
    text_->setNumberOfLines(4);
    contentView().addSubview(text_);

    count_ = ui::Label::create();
    count_->setFont(ui::Font::systemFont(12));
    count_->setTextColor(*UIColorORV::fromString("#999999"));
    contentView().addSubview(count_);
}

void ClassMsgInlayerListCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& post = detail();
    if (!post)
        return;
    media_->setFrame({ 0, 0, kInlayerMediaSide, kInlayerMediaSide });
    media_->setDetail(post);

    const double listW = listWidth();
    const double textWidth = listW - kInlayerMediaSide - 20 - 12;
    text_->setText(post->getString("content"));
    const double capped = std::min(NSStringMisc::sizeWithFontSize(text_->text(), 14, textWidth).height,
        double(StringLinesUtil::heightForLineNum(4, 14)));
    text_->setFrame({ kInlayerTextLeft, media_->frame().y(), textWidth, capped });

    std::string count;
    if (post->getInt("type") == 1) {
        auto pictures = post->getDataItemArray("pic");
        count = "共" + std::to_string(pictures ? pictures->size() : 0) + "张";
    }
    count_->setText(count);
    count_->sizeToFit();
    const double lineHeight = StringLinesUtil::heightForLineNum(1, 12);
    count_->setFrame(
        { kInlayerTextLeft, media_->frame().maxY() - lineHeight, listW - kInlayerMediaSide - 20, lineHeight });
}
