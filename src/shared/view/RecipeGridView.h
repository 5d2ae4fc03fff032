#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

// The picture grid of feed rows: square tiles of the pictures' "imgUrl" in
// as many columns as the width allows, capped by the count.
// FIXME: no tap on a tile yet (the full-screen viewer belongs to the feeds).
class RecipeGridView : public ui::View {
public:
    static std::shared_ptr<RecipeGridView> create(const ui::Rect& frame = {});
    std::string className() const override { return "RecipeGridView"; }

    // The grid's height for the pictures: rows x tile + 5 x rows + 5.
    static double heightForData(const DataItemArrayPtr& pictures);
    // The tile side: floor((screen width - 70) / 3 - 10).
    static double cellSide();

    // An empty or missing list is ignored.
    void setupData(const DataItemArrayPtr& pictures);
    const DataItemArrayPtr& items() const { return items_; }

private:
    DataItemArrayPtr items_;
    std::vector<std::shared_ptr<ui::ImageView>> tiles_;
};
