#include "kit/tips/CommonHudActivityView.h"

#include "platform/ui/Painter.h"

#include <cmath>
#include <numbers>

CommonHudActivityView::CommonHudActivityView()
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

std::shared_ptr<CommonHudActivityView> CommonHudActivityView::create()
{
    return std::make_shared<CommonHudActivityView>();
}

std::string CommonHudActivityView::debugState() const
{
    std::string s = View::debugState();
    if (animating_)
        s += s.empty() ? "animating" : " animating";
    return s;
}

void CommonHudActivityView::startAnimating()
{
    animating_ = true;
    setHidden(false);
}

void CommonHudActivityView::stopAnimating()
{
    animating_ = false;
    setHidden(true);
}

void CommonHudActivityView::draw(ui::Painter& painter, const ui::Rect&)
{
    ui::Rect b = bounds();
    double r = std::min(b.width(), b.height()) / 2;
    ui::Point c { b.midX(), b.midY() };
    double width = std::max(1.5, r / 5);
    for (int i = 0; i < 12; ++i) {
        double a = i * std::numbers::pi / 6;
        double alpha = 0.25 + 0.75 * double(i) / 11;
        ui::Point from { c.x + std::cos(a) * r * 0.5, c.y + std::sin(a) * r * 0.5 };
        ui::Point to { c.x + std::cos(a) * (r - width / 2), c.y + std::sin(a) * (r - width / 2) };
        painter.drawLine(from, to, ui::Color(1, 1, 1, alpha), width);
    }
}
