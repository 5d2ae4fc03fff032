#include "PieView.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kMovedOut = 20;

} // namespace

PieView::PieView(const ui::Rect& frame)
    : ui::View(frame)
{
    pie_.setMaxRadius(100);
    pie_.setMinRadius(0);
    pie_.setAnimationDuration(0.6);
    pie_.setShowTitles(true);
    pie_.setContentsScale(ui::Screen::scale());
}

std::shared_ptr<PieView> PieView::create()
{
    return initWithFrame({});
}

std::shared_ptr<PieView> PieView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<PieView>(frame);
    view->setUp();
    return view;
}

void PieView::setUp()
{
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](PieView& self, ui::GestureRecognizer& recognizer) { self.handleTap(recognizer); }));
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    addGestureRecognizer(tap);
}

void PieView::handleTap(ui::GestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureState::Ended)
        return;
    auto hit = pie_.pieceAtPoint(recognizer.locationInView(this), bounds());
    if (!hit)
        return;
    auto& slices = pie_.slices();
    bool movedOut = slices[*hit].centerOffset > 0;
    ui::View::animate(pie_.animationDuration(), [&] {
        for (std::size_t i = 0; i < slices.size(); ++i)
            slices[i].centerOffset = (!movedOut && i == *hit) ? kMovedOut : 0;
    });
    setNeedsDisplay();
}

void PieView::draw(ui::Painter& painter, const ui::Rect&)
{
    pie_.draw(painter, bounds());
}
