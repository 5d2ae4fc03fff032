#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// One member who praised a post: a round head picture in a 41 x 41 tile.
class PraiseGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PraiseGridCell";

    PraiseGridCell();
    std::string className() const override { return "PraiseGridCell"; }

    static ui::Size sizeForCell() { return { 41, 41 }; }
    // The head picture of the class circle: the picture at `url` cut square,
    // or the default head picture at once when there is none.
    static void showHeadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url);

    void bindCellData(const DataItemPtr& item, int cellIndex);

    const std::shared_ptr<ui::ImageView>& faceIcon() const { return faceIcon_; }

private:
    std::shared_ptr<ui::ImageView> faceIcon_;
};
