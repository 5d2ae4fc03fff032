#include "StudentPageControl.h"

#include "platform/ui/Color.h"
#include "platform/ui/Painter.h"

StudentPageControl::StudentPageControl(const ui::Rect& frame)
    : ui::PageControl(frame)
{
}

std::vector<ui::Rect> StudentPageControl::dotFrames() const
{
    std::vector<ui::Rect> dots;
    const int pages = numberOfPages();
    if (pages <= 0)
        return dots;
    double total = kDotGap * (pages - 1);
    for (int i = 0; i < pages; ++i)
        total += i == currentPage() ? kCurrentDot : kDot;
    const auto size = bounds().size;
    double x = (size.width - total) / 2;
    for (int i = 0; i < pages; ++i) {
        const double side = i == currentPage() ? kCurrentDot : kDot;
        dots.push_back({ x, (size.height - side) / 2, side, side });
        x += side + kDotGap;
    }
    return dots;
}

void StudentPageControl::draw(ui::Painter& painter, const ui::Rect&)
{
    const auto dots = dotFrames();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        painter.fillEllipse(dots[i], ui::Color::white());
        if (int(i) == currentPage()) {
            const double inset = kRingWidth / 2;
            const ui::Rect ring { dots[i].origin.x + inset, dots[i].origin.y + inset, dots[i].size.width - kRingWidth,
                dots[i].size.height - kRingWidth };
            painter.strokeEllipse(ring, ui::Color::hex(0xF98E18), kRingWidth);
        }
    }
}
