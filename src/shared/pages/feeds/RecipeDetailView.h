#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/ShareNiceCommentButtonViewDelegate.h"

#include "platform/ui/View.h"

#include <memory>

class RecipeDetailViewController;
class RecipeGridView;
class ShareNiceCommentButtonView;

namespace ui {
class Label;
}

// The head of a recipe post's detail page: the whole text, the pictures,
// the posting time and the share, praise and comment bar (related type 2).
// It sizes itself to what it shows.
class RecipeDetailView : public ui::View, public ShareNiceCommentButtonViewDelegate {
public:
    static std::shared_ptr<RecipeDetailView> init();
    std::string className() const override { return "RecipeDetailView"; }

    void setupData(const DataItemPtr& record);
    void setViewController(const std::weak_ptr<RecipeDetailViewController>& page) { viewController_ = page; }

    // ShareNiceCommentButtonViewDelegate
    void finishAddNiceWithDataItem(const DataItemPtr& record) override;
    void finishAddComment() override;

    const DataItemPtr& recipeData() const { return recipeData_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& publishtime() const { return publishtime_; }
    const std::shared_ptr<RecipeGridView>& recipeImageGridView() const { return recipeImageGridView_; }
    const std::shared_ptr<ShareNiceCommentButtonView>& buttonView() const { return buttonView_; }

private:
    void build();

    DataItemPtr recipeData_;
    std::weak_ptr<RecipeDetailViewController> viewController_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<ui::Label> publishtime_;
    std::shared_ptr<RecipeGridView> recipeImageGridView_;
    std::shared_ptr<ShareNiceCommentButtonView> buttonView_;
};
