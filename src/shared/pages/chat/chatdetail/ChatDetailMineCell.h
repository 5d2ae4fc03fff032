#pragma once

#include "ChatDetailBaseCell.h"

// The user's own message: head picture at the right edge, bubble to its
// left.
class ChatDetailMineCell : public ChatDetailBaseCell {
public:
    std::string className() const override { return "ChatDetailMineCell"; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    ui::ImagePtr buildBackgroundImage() override;
};
