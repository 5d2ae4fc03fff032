#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace ui {
class Label;
}

// The picture of a chat bubble: the first picture of the message, square
// cropped, with a "组图" mark when the message carries several. A tap opens
// the full-screen viewer at the first picture.
class ChatImageView : public ui::ImageView {
public:
    static constexpr double kSize = 101;

    ChatImageView();
    static std::shared_ptr<ChatImageView> init();
    std::string className() const override { return "ChatImageView"; }

    // A non-empty list shows its first picture and takes taps; anything
    // else shows the error picture and takes none.
    void setImagesArr(const DataItemArrayPtr& images);
    const DataItemArrayPtr& imagesArr() const { return imagesArr_; }
    void onTap();

    const std::shared_ptr<ui::Label>& cornerLabel() const { return cornerLabel_; }
    void layoutSubviews() override;

private:
    void build();

    DataItemArrayPtr imagesArr_;
    std::shared_ptr<ui::Label> cornerLabel_;
};
