#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/IndexPath.h"

#include <memory>

namespace ui {
class CollectionView;
}

// What a grid tile does when the grid hands it a record.
class CollectionViewCellDelegate {
public:
    virtual ~CollectionViewCellDelegate() = default;
    // Shows `item` at `indexPath` of `collectionView`; `mode` turns on the selection marks.
    virtual void bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
        const std::shared_ptr<ui::CollectionView>& collectionView, bool mode)
        = 0;
};
