#include "StudentNewsDetailCell.h"

#include "StudentNewsDetailGridCell.h"

#include "kit/data/model/DataItem.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

double StudentNewsDetailCell::heightForCell(ListView&, ui::IndexPath)
{
    return 80;
}

void StudentNewsDetailCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    const double sw = ui::Screen::kWidth;
    icon_ = ui::ImageView::create({ 12, 10, 30, 30 });
    icon_->layer().cornerRadius = 15;
    icon_->setClipsToBounds(true);
    icon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView().addSubview(icon_);

    teacher_ = ui::Label::create({ 52, 13, 200, 12 });
    teacher_->setFont(ui::Font::systemFont(12));
    teacher_->setTextColor(ui::Color::hex(0x333333));
    contentView().addSubview(teacher_);

    time_ = ui::Label::create({ 52, 30, 200, 10 });
    time_->setFont(ui::Font::systemFont(10));
    time_->setTextColor(ui::Color::hex(0x666666));
    contentView().addSubview(time_);

    content_ = ui::Label::create({ 12, 50, sw - 24, 20 });
    content_->setFont(ui::Font::systemFont(14));
    content_->setTextColor(ui::Color::hex(0x333333));
    content_->setNumberOfLines(1);
    contentView().addSubview(content_);
}

void StudentNewsDetailCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    StudentNewsDetailGridCell::showHead(icon_, row->getString("headImgUrl"));
    teacher_->setText(row->getString("nickName"));
    time_->setText(row->getString("createDateStr"));
    content_->setText(row->getString("content"));
}
