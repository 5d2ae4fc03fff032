#include "DefaultStainView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Path.h"

DefaultStainView::DefaultStainView()
{
    setClipsToBounds(true);
}

void DefaultStainView::setShowBoundary(bool show)
{
    showBoundary_ = show;
    setNeedsDisplay();
}

void DefaultStainView::draw(ui::Painter& painter, const ui::Rect& rect)
{
    ui::View::draw(painter, rect);
    if (!showBoundary_)
        return;
    const auto b = bounds();
    const ui::Rect outline { b.origin.x - 1, b.origin.y - 1, b.size.width + 2, b.size.height + 2 };
    auto path = ui::Path::roundedRect(outline, layer().cornerRadius);
    painter.save();
    painter.clipPath(path);
    painter.drawShadow(path, ui::Color::black(), { 0, 1 }, 3);
    painter.strokePath(path, backgroundColor(), 1);
    painter.restore();
}
