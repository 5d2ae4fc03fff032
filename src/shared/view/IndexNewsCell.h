#pragma once

#include "kit/listview/DataTableCell.h"
#include "shared/view/RecipeButtonViewDelegate.h"

#include <memory>
#include <string>

class DataSilentLoader;
class RecipeButtonView;
class RecipeGridView;

namespace ui {
class Label;
class View;
} // namespace ui

// A school news row on the home page: title, time, at most two lines of
// text, up to nine pictures and a bar of share, praise and comment buttons.
// Praise goes to the service from the row; comment and share open their pages.
class IndexNewsCell : public DataTableCell, public RecipeButtonViewDelegate {
public:
    std::string className() const override { return "IndexNewsCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's height for a record in a list `listWidth` wide.
    static double heightForDetail(const DataItem& detail, double listWidth);

    void bindCellView() override;
    void bindCellData() override;
    void toTapRecipeButtonView(RecipeButtonView& button) override;

    void onAddShare();
    void onAddNice();
    void onAddComment();

    RecipeButtonView& shareButton() { return *btnShare_; }
    RecipeButtonView& praiseButton() { return *btnNice_; }
    RecipeButtonView& commentButton() { return *btnComment_; }

private:
    std::shared_ptr<ui::Label> labelTitle_;
    std::shared_ptr<ui::Label> labelTime_;
    std::shared_ptr<ui::Label> labelContent_;
    std::shared_ptr<RecipeGridView> gridView_;
    std::shared_ptr<ui::View> lineTop_;
    std::shared_ptr<ui::View> lineBottom_;
    std::shared_ptr<ui::View> lineLeft_;
    std::shared_ptr<ui::View> lineRight_;
    std::shared_ptr<RecipeButtonView> btnShare_;
    std::shared_ptr<RecipeButtonView> btnNice_;
    std::shared_ptr<RecipeButtonView> btnComment_;
    std::shared_ptr<DataSilentLoader> praiseLoader_;
};
