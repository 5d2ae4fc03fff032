#pragma once

#include "RecipeButtonViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class RecipeButtonView;
class ShareNiceCommentButtonViewDelegate;

// The bar of three equal buttons under every school feed post: share,
// praise and comment. It shows the post's counts and the user's marks,
// praises the post itself, opens the share sheet itself, and leaves the
// redraw after a praise and the comment input to its owner.
class ShareNiceCommentButtonView : public ui::View, public RecipeButtonViewDelegate {
public:
    static constexpr double kHeight = 31;

    // Only the frame's width is used: the bar is that wide and 31 high at 0, 0.
    static std::shared_ptr<ShareNiceCommentButtonView> create(const ui::Rect& frame);
    explicit ShareNiceCommentButtonView(double width);
    std::string className() const override { return "ShareNiceCommentButtonView"; }

    const DataItemPtr& detail() const { return detail_; }
    // Keeps the post (shared, changed in place after a praise) and shows it.
    void setDetail(const DataItemPtr& detail);
    std::int32_t type() const { return type_; }
    // The related-content type of a praise: 3 dynamics, news and activities; 2 recipes.
    void setType(std::int32_t type) { type_ = type; }
    std::shared_ptr<ShareNiceCommentButtonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShareNiceCommentButtonViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void toTapRecipeButtonView(RecipeButtonView& button) override;

    const std::shared_ptr<RecipeButtonView>& addshare() const { return addshare_; }
    const std::shared_ptr<RecipeButtonView>& addnice() const { return addnice_; }
    const std::shared_ptr<RecipeButtonView>& addcomment() const { return addcomment_; }

private:
    void build(double width);
    void refresh();
    void onAddNice();
    static void praiseFinished(
        const std::weak_ptr<ShareNiceCommentButtonView>& bar, const DataItemPtr& praised, const DataResultPtr& reply);

    DataItemPtr detail_;
    std::int32_t type_ = 0;
    std::weak_ptr<ShareNiceCommentButtonViewDelegate> delegate_;
    std::shared_ptr<ui::View> horizonLine_;
    std::shared_ptr<ui::View> horizonLine1_;
    std::shared_ptr<ui::View> verticalLine1_;
    std::shared_ptr<ui::View> verticalLine_;
    std::shared_ptr<RecipeButtonView> addshare_;
    std::shared_ptr<RecipeButtonView> addnice_;
    std::shared_ptr<RecipeButtonView> addcomment_;
};
