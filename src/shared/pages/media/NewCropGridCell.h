#pragma once

#include "ImageGridCell.h"

#include "kit/data/model/DataValue.h"

#include <memory>

namespace ui {
class Label;
}

// One tile of the photo editor's strip: the photo's square, a tick on the
// photo being edited and the cover label.
class NewCropGridCell : public ImageGridCell {
public:
    static constexpr const char* kReuseIdentifier = "NewCropGridCell";
    NewCropGridCell();
    std::string className() const override { return "NewCropGridCell"; }

    // A square of side screen height / 6 - 10.
    static ui::Size sizeForCell();
    // A photo that is not square gets its centred square as "cutImage".
    void bindCellData(const DataItemPtr& item, long index);

    const DataItemPtr& item() const { return item_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    DataItemPtr item_;
    std::shared_ptr<ui::Label> titleLabel_;
};
