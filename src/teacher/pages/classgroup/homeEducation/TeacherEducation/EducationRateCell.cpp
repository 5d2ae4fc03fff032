#include "EducationRateCell.h"

#include "teacher/pages/classgroup/homeEducation/HomeEducationTask.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/view/LaceView.h"

void EducationRateCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFont(15));
    titleLabel_->setTextColor(ui::Color::hex(0x333333));
    contentView().addSubview(titleLabel_);
    valueLabel_ = ui::Label::create();
    valueLabel_->setFont(ui::Font::systemFont(15));
    contentView().addSubview(valueLabel_);
    laceView_ = LaceView::initWithFrame({ 0, 38.5, listWidth(), 5.5 });
    contentView().addSubview(laceView_);
}

void EducationRateCell::bindCellData()
{
    const DataItemPtr& row = detail();
    if (!row)
        return;
    const double width = listWidth();
    const std::string title = DataItemFormData::cellTitle(*row);
    titleLabel_->setText(title);
    titleLabel_->sizeToFit();
    auto t = titleLabel_->frame();
    titleLabel_->setFrame({ 10, (44 - t.size.height) / 2, t.size.width, t.size.height });

    std::string value = DataItemFormData::cellValue(*row);
    ui::Color colour = ui::Color::hex(0x666666);
    if (title == kStatusTitle) {
        auto task = DataItem::fromDictionary({ { "status", value } });
        if (auto code = HomeEducationTask::status(*task)) {
            value = HomeEducationTask::statusText(*code);
            colour = HomeEducationTask::statusColor(*code);
        }
    }
    valueLabel_->setText(value);
    valueLabel_->setTextColor(colour);
    valueLabel_->sizeToFit();
    auto v = valueLabel_->frame();
    valueLabel_->setFrame({ width - 10 - v.size.width, (44 - v.size.height) / 2, v.size.width, v.size.height });
}
