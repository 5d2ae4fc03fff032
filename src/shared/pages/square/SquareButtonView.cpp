#include "SquareButtonView.h"

#include "SquareButtonViewDelegate.h"

#include "platform/ui/Screen.h"

SquareButtonView::SquareButtonView()
    : IconToggleButtonView(
        { .startWidth = ui::Screen::kWidth * 0.5, .centreIconBothWays = false, .lookRestoresButtonAlpha = true })
{
}

std::shared_ptr<SquareButtonView> SquareButtonView::create()
{
    return std::make_shared<SquareButtonView>();
}

void SquareButtonView::tapped()
{
    if (auto listener = delegate())
        listener->onTapSquareButtonView(*this);
}
