#include "kit/tips/CommonProgressLayer.h"

#include "platform/ui/Painter.h"

CommonProgressLayer::CommonProgressLayer()
{
    setOpaque(false);
    setUserInteractionEnabled(false);
}

std::shared_ptr<CommonProgressLayer> CommonProgressLayer::create()
{
    return std::make_shared<CommonProgressLayer>();
}

void CommonProgressLayer::draw(ui::Painter& painter, const ui::Rect&)
{
    if (!(theProgress_ > 0))
        return;
    ui::Rect outline = bounds().insetBy(progressBorderWidth_, progressBorderWidth_);
    painter.strokeRoundedRect(outline, progressBorderRadius_, ui::Color::white(), progressBorderWidth_);
    ui::Rect bar = outline.insetBy(progressBarInset_, progressBarInset_);
    bar.size.width *= theProgress_;
    painter.fillRoundedRect(bar, progressBarRadius_, ui::Color::white());
}
