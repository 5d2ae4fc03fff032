#include "CoursewareGridCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageCatalogue.h"
#include "shared/image/ImageCommon.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <cmath>

std::shared_ptr<CoursewareGridCell> CoursewareGridCell::create(const ui::Rect& frame)
{
    auto cell = std::make_shared<CoursewareGridCell>();
    cell->setFrame(frame);
    cell->pictureView_ = ui::ImageView::create({ 0, 0, frame.size.width, frame.size.height });
    cell->pictureView_->setClipsToBounds(true);
    cell->pictureView_->setUserInteractionEnabled(false);
    cell->addSubview(cell->pictureView_);
    std::weak_ptr<ui::ImageView> picture = cell->pictureView_;
    cell->addTarget(ui::ControlEvent::TouchDown, [picture] {
        if (auto view = picture.lock())
            view->setAlpha(0.8);
    });
    cell->addTarget(
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel, [picture] {
            if (auto view = picture.lock())
                view->setAlpha(1);
        });
    return cell;
}

ui::Size CoursewareGridCell::sizeForCell()
{
    const float width = std::floor(float(ui::Screen::kWidth - 60) * 0.5f);
    return { double(width), double(width) * 100 / 280 };
}

void CoursewareGridCell::bindCellData(const DataItemPtr& record, int cellIndex)
{
    cellIndex_ = cellIndex;
    const std::string name = record ? record->getString("icon") : std::string();
    auto icon = name.empty() ? nullptr : ImageCatalogue::picture("", name);
    pictureView_->setImage(icon ? icon : ImageCommon::placeholder_circle_error());
}
