#include "TransFormClassCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

void TransFormClassCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    classLabel_ = ui::Label::create();
    classLabel_->setFont(ui::Font::systemFont(12));
    classLabel_->setTextColor(*UIColorORV::fromString("#333333"));
    classLabel_->setTextAlignment(ui::TextAlignment::Center);
    classLabel_->setNumberOfLines(1);
    contentView().addSubview(classLabel_);
}

void TransFormClassCell::bindCellData()
{
    FlatTableCell::bindCellData();
    classLabel_->setText(detail() ? detail()->getString("name") : std::string());
    setNeedsLayout();
}

void TransFormClassCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (classLabel_)
        classLabel_->setFrame(contentView().bounds());
}
