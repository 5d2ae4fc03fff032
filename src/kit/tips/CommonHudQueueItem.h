#pragma once

#include "platform/ui/Image.h"

#include <string>

// One display item of the HUD's queue: a caption with an optional picture or
// spinner beside it.
class CommonHudQueueItem {
public:
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    const ui::ImagePtr& image() const { return image_; }
    void setImage(ui::ImagePtr image) { image_ = std::move(image); }
    bool showActivity() const { return showActivity_; }
    void setShowActivity(bool on) { showActivity_ = on; }
    // 0 top, 1 right, 2 bottom, 3 left of the caption.
    int accessoryPosition() const { return accessoryPosition_; }
    void setAccessoryPosition(int position) { accessoryPosition_ = position; }
    // 0 large (37 x 37), anything else small (20 x 20).
    int activityStyle() const { return activityStyle_; }
    void setActivityStyle(int style) { activityStyle_ = style; }

private:
    std::string caption_;
    ui::ImagePtr image_;
    bool showActivity_ = false;
    int accessoryPosition_ = 2;
    int activityStyle_ = 1;
};
