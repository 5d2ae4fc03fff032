#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A child of the arrival register: the photo framed in the colour of the
// child's register code, the name under it and, in edit mode, the select mark.
class MomingGridViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MomingGridViewCell";
    static constexpr const char* kSelectedKey = "LocalSelected";

    MomingGridViewCell();
    std::string className() const override { return "MomingGridViewCell"; }

    // w = floor((screen width - 40) / 4) wide, w + 24 high.
    static ui::Size sizeForCell();
    // The frame colour of a register code text: "2" arrived, "3" not arrived, else not checked.
    static std::string colourOf(const std::string& status);

    void bindCellData(const DataItemPtr& item, bool mode);
    void onTouch();

    const std::shared_ptr<ui::View>& square() const { return square_; }
    const std::shared_ptr<ui::ImageView>& photo() const { return photo_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::ImageView>& selectIcon() const { return selectIcon_; }

private:
    void showMark();

    // The child the tile shows and ticks; a row read from a reply lives only
    // while someone holds it.
    DataItemPtr item_;
    bool editMode_ = false;
    std::shared_ptr<ui::View> square_;
    std::shared_ptr<ui::ImageView> photo_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::ImageView> selectIcon_;
};
