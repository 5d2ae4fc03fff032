#include "EducationSyncCell.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

void EducationSyncCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessoryType(0);
    setBackgroundColor(ui::Color::white());
    label_ = ui::Label::create();
    label_->setFont(ui::Font::systemFont(14));
    contentView().addSubview(label_);
}

void EducationSyncCell::bindCellData()
{
    const DataItemPtr& row = detail();
    label_->setText(row ? row->getString("deletedContent") : std::string());
    label_->sizeToFit();
    auto f = label_->frame();
    label_->setFrame({ 10, (44 - f.size.height) / 2, f.size.width, f.size.height });
}
