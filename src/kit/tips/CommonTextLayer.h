#pragma once

#include "platform/ui/Label.h"

#include <memory>
#include <string>

// The HUD's caption: bold 14-point white text, centred and word-wrapped,
// with a black edge one point below.
class CommonTextLayer : public ui::Label {
public:
    CommonTextLayer();
    static std::shared_ptr<CommonTextLayer> create();
    std::string className() const override { return "CommonTextLayer"; }

    const std::string& caption() const { return caption_; }
    // A new caption redraws the layer at once.
    void setCaption(std::string caption);

private:
    std::string caption_;
};
