#pragma once

#include "Geometry.h"
#include "IndexPath.h"

#include <functional>
#include <vector>

namespace ui {

enum class ScrollDirection { Vertical, Horizontal };

// Lines of items: rows for a vertical grid, columns for a horizontal strip.
// Full lines spread their items evenly; the last line keeps the minimum spacing.
class CollectionViewFlowLayout {
public:
    Size itemSize { 50, 50 };
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    Size headerReferenceSize;
    Size footerReferenceSize;

    // Item frames per section for a grid of `bounds` size; sizes per item may override `itemSize`.
    struct Result {
        std::vector<std::vector<Rect>> items;
        std::vector<Rect> headers;
        Size contentSize;
    };
    Result layout(
        Size bounds, const std::vector<int>& itemsPerSection, const std::function<Size(IndexPath)>& sizeForItem) const;
};

} // namespace ui
