#include "CoursewareTagGridCell.h"

#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/data/model/DataItem.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {
constexpr const char* kTagOrange = "#f98e18";
} // namespace

std::shared_ptr<CoursewareTagGridCell> CoursewareTagGridCell::create(const ui::Rect& frame)
{
    auto cell = std::make_shared<CoursewareTagGridCell>();
    cell->setFrame(frame);
    const ui::Rect inner { 0, 0, frame.size.width, frame.size.height };
    cell->box_ = ui::View::create(inner);
    cell->box_->layer().cornerRadius = 5;
    cell->box_->layer().borderWidth = 1;
    cell->box_->layer().borderColor = CoursewareLook::colour(kTagOrange);
    cell->box_->setUserInteractionEnabled(false);
    cell->addSubview(cell->box_);
    cell->label_ = ui::Label::create(inner);
    cell->label_->setFont(ui::Font::systemFont(12));
    cell->label_->setTextAlignment(ui::TextAlignment::Center);
    cell->label_->setUserInteractionEnabled(false);
    cell->box_->addSubview(cell->label_);
    std::weak_ptr<CoursewareTagGridCell> weak = cell;
    cell->addTarget(ui::ControlEvent::TouchDown, [weak] {
        if (auto self = weak.lock())
            self->showPressed(true);
    });
    cell->addTarget(
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel, [weak] {
            if (auto self = weak.lock())
                self->showPressed(false);
        });
    cell->showPressed(false);
    return cell;
}

ui::Size CoursewareTagGridCell::sizeForCell()
{
    return { double(std::floor(float(ui::Screen::kWidth - 10) / 3 - 10)), 30 };
}

void CoursewareTagGridCell::bindCellData(const DataItemPtr& record, int cellIndex)
{
    setTag(cellIndex);
    label_->setText(record ? record->getString("value") : std::string());
}

void CoursewareTagGridCell::showPressed(bool pressed)
{
    box_->setBackgroundColor(pressed ? CoursewareLook::colour(kTagOrange) : ui::Color::white());
    label_->setTextColor(pressed ? ui::Color::white() : CoursewareLook::colour(kTagOrange));
}
