#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

class IndexGridView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One module of the home grid: a round icon over a one-line title. A press
// dims the icon and highlights the title.
class IndexGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IndexGridCell";

    IndexGridCell();
    std::string className() const override { return "IndexGridCell"; }

    // Square: floor((screen width - 10) / 4 - 10) on each side.
    static ui::Size sizeForCell();

    void bindCellData(IndexGridView& gridView, const DataItemPtr& record, int cellIndex);
    void setHighlighted(bool highlighted) override;

    ui::ImageView& imageView() { return *imageView_; }
    ui::Label& titleLabel() { return *titleLabel_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
