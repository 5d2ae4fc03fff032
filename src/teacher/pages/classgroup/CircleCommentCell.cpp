#include "CircleCommentCell.h"

#include "PraiseGridCell.h"

#include "kit/app/AppUtil.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/Setting.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kCommentNameSize = 14;
constexpr double kCommentTextSize = 13;
constexpr double kCommentTextLeft = 35; // the picture (30) and a gap of 5
constexpr double kCommentAreaColumn = 31;

} // namespace

std::string CircleCommentCell::shownText(const DataItem& entry)
{
    const std::string replyName = entry.getString("replyName");
    const std::string content = entry.getString("content");
    // Texts from the server are put in place, never used as a pattern.
    if (replyName.empty())
        return content;
    return "回复 " + replyName + ": " + content;
}

double CircleCommentCell::heightForEntry(DataItem& entry, double listWidth)
{
    const double cached = entry.getDouble("cellHeight");
    if (cached > 30)
        return cached;
    const double h = StringLinesUtil::heightForLineNum(1, kCommentNameSize) + 5
        + NSStringMisc::sizeWithFontSize(shownText(entry), kCommentTextSize, listWidth - 45).height;
    const double height = std::max(h, 30.0) + 10 + 10;
    entry.setDouble(height, "cellHeight");
    return height;
}

double CircleCommentCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto entry = listView.dataOfIndexPath(indexPath);
    if (!entry)
        return 30 + 20;
    return heightForEntry(*entry, listView.frame().width());
}

void CircleCommentCell::bindCellView()
{
    DataTableCell::bindCellView();
    setClipsToBounds(false);
    contentView().setClipsToBounds(false);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    setBgColor(ui::Color::clear());

    icon_ = ui::ImageView::create({ 0, 10, 30, 30 });
    icon_->layer().cornerRadius = 15;
    icon_->setClipsToBounds(true);
    icon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView().addSubview(icon_);

    nickName_ = ui::Label::create();
    nickName_->setFont(ui::Font::systemFont(kCommentNameSize));
    nickName_->setTextColor(Setting::themeColor());
    contentView().addSubview(nickName_);

    content_ = ui::Label::create();
    content_->setFont(ui::Font::systemFont(kCommentTextSize));
    content_->setTextColor(*UIColorORV::fromString("333333"));
    content_->setNumberOfLines(0);
    contentView().addSubview(content_);

    line_ = ui::View::create();
    line_->setBackgroundColor(*UIColorORV::fromString("dfdfdf"));
    contentView().addSubview(line_);

    auto press = std::make_shared<ui::LongPressGestureRecognizer>(os::bindWeak(this,
        [](CircleCommentCell& cell, ui::GestureRecognizer& recognizer) { cell.longPressGestureUpdated(recognizer); }));
    press->setCancelsTouchesInView(false);
    contentView().addGestureRecognizer(press);
}

void CircleCommentCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& entry = detail();
    if (!entry)
        return;
    const double listW = listWidth();
    const double textWidth = listW - kCommentTextLeft - 10;

    PraiseGridCell::showHeadPicture(icon_, entry->getString("headImgUrl"));

    const std::string name = entry->getString("nickName");
    nickName_->setText(name.empty() ? "昵称" : name);
    nickName_->sizeToFit();
    nickName_->setFrame({ kCommentTextLeft, icon_->frame().y(), std::min(nickName_->frame().width(), textWidth),
        nickName_->frame().height() });

    content_->setText(shownText(*entry));
    const double textHeight = NSStringMisc::sizeWithFontSize(content_->text(), kCommentTextSize, textWidth).height;
    content_->setFrame({ kCommentTextLeft, nickName_->frame().maxY() + 5, textWidth, textHeight });

    bool last = true;
    if (auto section = sectionData())
        last = indexPath().row + 1 >= int(section->listData()->getItemsCount());
    line_->setHidden(last);
}

void CircleCommentCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    const double thickness = ViewUtil::lineThicknessForScale(ui::Screen::scale());
    line_->setFrame(
        { -kCommentAreaColumn, bounds().height() - thickness, listWidth() + kCommentAreaColumn, thickness });
}

void CircleCommentCell::longPressGestureUpdated(ui::GestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureState::Began)
        return;
    auto window = AppUtil::getWindow();
    if (window)
        window->endEditing(true);
    if (const DataItemPtr& entry = detail())
        entry->setBool(true, "LongPress");
    auto sheet = ui::ActionSheet::create({}, std::string("取消"), std::nullopt, { "复制" });
    sheet->setClickHandler([entry = detail()](ui::ActionSheet& shown, int index) {
        if (index == shown.cancelButtonIndex())
            return;
        if (entry)
            ui::Pasteboard::generalPasteboard()->setString(entry->getString("content"));
    });
    if (window)
        sheet->showInView(*window);
    else
        sheet->showInView(*this);
}

void CircleCommentCell::toPasteboard()
{
    if (const DataItemPtr& entry = detail())
        ui::Pasteboard::generalPasteboard()->setString(entry->getString("content"));
}
