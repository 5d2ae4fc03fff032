#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Geometry.h"

#include <memory>

class RecipeGridView;

namespace ui {
class ImageView;
}

// One square tile of the feed picture grid, cut to the picture's largest
// centred square.
class RecipeGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RecipeGridCell";

    RecipeGridCell();
    std::string className() const override { return "RecipeGridCell"; }

    // The tile's size: the grid's side s on both edges.
    static ui::Size sizeForCell();
    void gridViewBindCellData(RecipeGridView& gridView, const DataItemPtr& item, long cellIndex);

    const std::shared_ptr<ui::ImageView>& recipeImg() const { return recipeImg_; }

private:
    std::shared_ptr<ui::ImageView> recipeImg_;
};
