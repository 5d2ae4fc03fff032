#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <functional>
#include <memory>

class AddMediaActionDelegate;
class AddMediaGridView;
class ImageDownloader;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One tile of an attach-and-upload grid: the add tile or a medium with its
// delete mark, the cover label, and the marks of an upload under way or failed.
class AddMediaGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AddMediaGridCell";

    // The tile class as a value: the grid asks it for tiles and their size.
    struct CellClass {
        std::function<std::shared_ptr<AddMediaGridCell>()> newCell;
        int countPerRow = 3;
        double gap = 12;
        // A square whose side is (screen width - gap) / tiles a row.
        ui::Size sizeForCell() const;
    };
    static CellClass cellClass();

    AddMediaGridCell();
    std::string className() const override { return "AddMediaGridCell"; }

    virtual void gridViewBindCellData(AddMediaGridView& gridView, const DataItemPtr& record, long cellIndex);
    void setHasWebImage(bool on) { hasWebImage_ = on; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    long index() const { return index_; }

    void layoutSubviews() override;

protected:
    // Lays the parts out for a tile of side `side`.
    virtual void layoutForSide(double side);
    bool isAddTile() const { return addTile_; }

private:
    std::weak_ptr<AddMediaGridView> actionDelegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    long index_ = 0;
    bool hasWebImage_ = false;
    bool addTile_ = false;
};

// Four tiles a row.
class AddFourImageGridCell : public AddMediaGridCell {
public:
    std::string className() const override { return "AddFourImageGridCell"; }
    static CellClass cellClass();
};
