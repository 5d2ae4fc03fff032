#pragma once

class RecipeButtonView;

// Hears taps on an icon-and-text toggle; the receiver decides whether the
// button changes its `highlighted` state.
class RecipeButtonViewDelegate {
public:
    virtual ~RecipeButtonViewDelegate() = default;
    virtual void toTapRecipeButtonView(RecipeButtonView&) { }
};
