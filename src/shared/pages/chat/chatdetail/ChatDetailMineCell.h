#pragma once

#include "ChatDetailBaseCell.h"

namespace ui {
class Button;
}

// The user's own message: head picture at the right edge, bubble to its
// left. A message that could not be sent carries a red mark beside its
// bubble; tapping the mark sends it again.
class ChatDetailMineCell : public ChatDetailBaseCell {
public:
    std::string className() const override { return "ChatDetailMineCell"; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    ui::ImagePtr buildBackgroundImage() override;

    void onResendTap();
    const std::shared_ptr<ui::Button>& failedMark() const { return failedMark_; }

private:
    std::shared_ptr<ui::Button> failedMark_;
};
