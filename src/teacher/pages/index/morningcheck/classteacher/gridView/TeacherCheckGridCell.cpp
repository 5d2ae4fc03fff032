#include "TeacherCheckGridCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/datamodel/DataItem+FormData.h"

namespace {

// The meal flag a record of the meal check carries under its "tag".
const char* mealFlag(int tag)
{
    switch (tag) {
    case 1:
        return "breakfastTag";
    case 2:
        return "lunchTag";
    case 3:
        return "dinnerTag";
    default:
        return nullptr;
    }
}

} // namespace

ui::Size TeacherCheckGridCell::sizeForCell()
{
    const double width = (ui::Screen::kWidth - 50) / 4;
    return { width, width / 2 };
}

TeacherCheckGridCell::TeacherCheckGridCell()
{
    const ui::Size size = sizeForCell();
    auto& content = contentView();
    content.setFrame({ 0, 0, size.width, size.height });
    content.setBackgroundColor(ui::Color::white());
    button_ = ui::Button::create(ui::ButtonType::Custom, { 0, 0, size.width, size.height });
    button_->layer().cornerRadius = 10;
    button_->setBackgroundColor(*UIColorORV::fromString(std::string(kUnselected)));
    // The button is the cell's own and goes with it.
    button_->addTarget(ui::ControlEvent::TouchUpInside, [this] { onClick(); });
    label_ = ui::Label::create({ 0, 0, size.width, size.height });
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(*UIColorORV::fromString(std::string("#333333")));
    label_->setFont(ui::Font::systemFont(15));
    label_->setUserInteractionEnabled(false);
    button_->addSubview(label_);
    content.addSubview(button_);
}

void TeacherCheckGridCell::gridView(TeacherCheckGridView&, const DataItemPtr& record, int)
{
    record_ = record;
    label_->setText(record ? record->getString("studentName") : std::string());
    // A meal's selection starts from the child's meal flag, once: after that
    // it is the teacher's, and a redraw of the grid must not undo a tap.
    if (record && !record->hasKey("checked")) {
        if (const char* flag = mealFlag(record->getInt("tag")))
            DataItemFormData::setChecked(*record, record->getBool(flag));
    }
    paint();
}

void TeacherCheckGridCell::onClick()
{
    if (!record_)
        return;
    DataItemFormData::setChecked(*record_, !DataItemFormData::checked(*record_));
    paint();
}

void TeacherCheckGridCell::paint()
{
    const bool selected = record_ && DataItemFormData::checked(*record_);
    button_->setBackgroundColor(*UIColorORV::fromString(std::string(selected ? kSelected : kUnselected)));
}
