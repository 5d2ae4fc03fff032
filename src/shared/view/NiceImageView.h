#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {
class GestureRecognizer;
class ImageView;
} // namespace ui

// The picture grid of growth-record cells: one picture as wide as the grid in
// the golden ratio, otherwise three columns of squares, up to nine.
class NiceImageView : public ui::View {
public:
    static constexpr std::size_t kMaxCount = 9;

    NiceImageView();
    static std::shared_ptr<NiceImageView> create(const ui::Rect& frame = {});
    std::string className() const override { return "NiceImageView"; }

    static double calcHeight(const DataItemArrayPtr& list, double width);

    void setItems(const DataItemArrayPtr& items);
    const DataItemArrayPtr& items() const { return items_; }
    void fitImage();
    // Hides every picture view.
    void clear();
    // Opens the viewer with the list at the tapped picture.
    void onTap(ui::GestureRecognizer& recognizer);

    const std::vector<std::shared_ptr<ui::ImageView>>& images() const { return images_; }

private:
    DataItemArrayPtr items_;
    std::vector<std::shared_ptr<ui::ImageView>> images_;
};
