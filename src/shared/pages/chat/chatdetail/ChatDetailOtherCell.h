#pragma once

#include "ChatDetailBaseCell.h"

// Somebody else's message: head picture at the left edge, bubble to its right.
class ChatDetailOtherCell : public ChatDetailBaseCell {
public:
    std::string className() const override { return "ChatDetailOtherCell"; }
    ui::ImagePtr buildBackgroundImage() override;
};
