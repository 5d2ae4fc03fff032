#pragma once

#include "IconToggleButtonView.h"

class RecipeButtonViewDelegate;

// The recipe and dynamic rows' praise, comment, share and choice button: it
// starts a third of the screen wide.
class RecipeButtonView : public IconToggleButtonView {
public:
    RecipeButtonView();
    static std::shared_ptr<RecipeButtonView> create();
    std::string className() const override { return "RecipeButtonView"; }

    std::shared_ptr<RecipeButtonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RecipeButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void tapped() override;

    std::weak_ptr<RecipeButtonViewDelegate> delegate_;
};
