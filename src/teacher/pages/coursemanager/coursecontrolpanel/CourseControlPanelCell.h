#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

class CourseControlPanelView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One entry of a course's control panel: a 70-point picture over its title.
// A press dims the picture and turns the title orange; a disabled entry is
// drawn faded and takes no touches.
class CourseControlPanelCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CourseControlPanelCell";

    CourseControlPanelCell();
    std::string className() const override { return "CourseControlPanelCell"; }

    // 90 x 90.
    static ui::Size sizeForCell();

    void bindCellData(CourseControlPanelView& gridView, const DataItemPtr& entry, int cellIndex);
    void setHighlighted(bool highlighted) override;

    ui::ImageView& imageView() { return *imageView_; }
    ui::Label& titleLabel() { return *titleLabel_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
