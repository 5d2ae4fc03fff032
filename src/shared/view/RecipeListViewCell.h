#pragma once

#include "kit/listview/DataTableCell.h"
#include "shared/view/ShareNiceCommentButtonViewDelegate.h"

#include <memory>

class RecipeGridView;
class ShareNiceCommentButtonView;

namespace ui {
class Label;
}

// A meal-plan post in the school's list: at most two lines of its text, its
// pictures (one to nine), its posting time and the share, praise and comment
// bar; the comment button opens the detail with its input focused.
class RecipeListViewCell : public DataTableCell, public ShareNiceCommentButtonViewDelegate {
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
    const std::shared_ptr<ShareNiceCommentButtonView>& buttonView() const { return buttonView_; }

    // ShareNiceCommentButtonViewDelegate
    void finishAddNiceWithDataItem(const DataItemPtr& record) override;
    void finishAddComment() override;

private:
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<RecipeGridView> recipeImageGridView_;
    std::shared_ptr<ui::Label> publishtime_;
    std::shared_ptr<ShareNiceCommentButtonView> buttonView_;
};
