#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class RecipeGridView;

namespace ui {
class Label;
}

// A meal-plan post in the school's list: at most two lines of its text, its
// pictures (one to nine) and its posting time.
// FIXME: the share, praise and comment bar (ShareNiceCommentButtonView) comes
// with the feeds; its 31 points are kept free below the time.
class RecipeListViewCell : public DataTableCell {
public:
    std::string className() const override { return "RecipeListViewCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForDetail(const DataItem& detail, double listWidth);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<RecipeGridView>& recipeImageGridView() const { return recipeImageGridView_; }
    const std::shared_ptr<ui::Label>& publishtime() const { return publishtime_; }

private:
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<RecipeGridView> recipeImageGridView_;
    std::shared_ptr<ui::Label> publishtime_;
};
