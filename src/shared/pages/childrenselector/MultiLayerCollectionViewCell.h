#pragma once

#include "CollectionViewCellDelegate.h"

#include "platform/ui/Class.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

// The base of the selector's tiles. A tile builds its subviews once in
// `bindCellView` (run by `initWithFrame`) and fills them in `bindCellData`,
// which first records the grid and the index path.
class MultiLayerCollectionViewCell : public ui::CollectionViewCell, public CollectionViewCellDelegate {
public:
    // The class operations a grid needs of a tile class.
    struct ClassHooks {
        std::shared_ptr<MultiLayerCollectionViewCell> (*make)();
        ui::Size (*sizeForCell)();
    };
    template <class U> static ClassHooks hooksFor()
    {
        return { &MultiLayerCollectionViewCell::make<U>, &U::sizeForCell };
    }
    using CellClass = ui::Class<MultiLayerCollectionViewCell>;
    template <class U> static CellClass cls() { return CellClass::template of<U>(); }

    // A new tile of class U, built.
    template <class U> static std::shared_ptr<MultiLayerCollectionViewCell> make()
    {
        auto cell = std::make_shared<U>();
        cell->initWithFrame({ { 0, 0 }, U::sizeForCell() });
        return cell;
    }

    std::string className() const override { return "MultiLayerCollectionViewCell"; }

    // 10 by 10; each tile class answers its own.
    static ui::Size sizeForCell() { return { 10, 10 }; }

    virtual void bindCellView() { }
    void bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
        const std::shared_ptr<ui::CollectionView>& collectionView, bool mode) override;

    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    ui::IndexPath indexPath() const { return indexPath_; }

protected:
    void initWithFrame(const ui::Rect& frame);

private:
    std::weak_ptr<ui::CollectionView> collectionView_;
    ui::IndexPath indexPath_;
};
