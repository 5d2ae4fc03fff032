#include "RecipeButtonView.h"

#include "RecipeButtonViewDelegate.h"

#include "platform/ui/Screen.h"

RecipeButtonView::RecipeButtonView()
    : IconToggleButtonView({ .startWidth = ui::Screen::kWidth / 3 })
{
}

std::shared_ptr<RecipeButtonView> RecipeButtonView::create()
{
    return std::make_shared<RecipeButtonView>();
}

void RecipeButtonView::tapped()
{
    if (auto d = delegate())
        d->toTapRecipeButtonView(*this);
}
