#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class CommonHud;
class CommonHudActivityView;
class CommonHudQueueItem;
class CommonProgressLayer;
class CommonTextLayer;
namespace ui {
class ImageView;
}

// The HUD's box: a dark rounded panel with a caption and an accessory (a
// spinner, a picture or a progress bar) above, beside or below it. Measures
// and lays itself out from its HUD's settings and animates in and out.
class CommonHudView : public ui::View {
public:
    CommonHudView(const ui::Rect& frame, std::weak_ptr<CommonHud> controller);
    static std::shared_ptr<CommonHudView> create(const ui::Rect& frame, std::weak_ptr<CommonHud> controller);
    std::string className() const override { return "CommonHudView"; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    const ui::ImagePtr& image() const { return image_; }
    void setImage(ui::ImagePtr image) { image_ = std::move(image); }
    bool showActivity() const { return showActivity_; }
    void setShowActivity(bool on) { showActivity_ = on; }
    int activityStyle() const { return activityStyle_; }
    void setActivityStyle(int style);
    double progress() const { return progress_; }
    // Clamped to 0...1; a value above 0 shows at least 0.08.
    void setProgress(double progress);
    ui::Size fixedSize() const { return fixedSize_; }
    void setFixedSize(ui::Size size) { fixedSize_ = size; }
    ui::Size activitySize() const { return activitySize_; }

    const ui::Rect& targetBounds() const { return targetBounds_; }
    const ui::Rect& captionRect() const { return captionRect_; }
    const ui::Rect& progressRect() const { return progressRect_; }
    const ui::Rect& activityRect() const { return activityRect_; }
    const ui::Rect& imageRect() const { return imageRect_; }

    const std::shared_ptr<ui::View>& backgroundLayer() const { return backgroundLayer_; }
    const std::shared_ptr<CommonHudActivityView>& activity() const { return activity_; }
    const std::shared_ptr<CommonTextLayer>& captionLayer() const { return captionLayer_; }
    const std::shared_ptr<CommonProgressLayer>& progressLayer() const { return progressLayer_; }

    static ui::Size sizeForActivityStyle(int style);
    ui::Size calculateSizeForQueueItem(const CommonHudQueueItem& item) const;
    // Lays out the box for the current content and settings.
    void calculate();
    // 0 show, 1 update, 2 hide.
    void applyWithMode(int mode);
    void show();
    void update();
    void hide();
    void reset();
    static ui::Rect sharpRect(const ui::Rect& rect);
    static ui::Point sharpPoint(const ui::Point& point);

private:
    ui::Size measureCaption(const std::string& caption, double width, double height) const;
    void placeBox();
    void applyLayers();
    void applySpinner();

    std::weak_ptr<CommonHud> p_;
    std::string caption_;
    ui::ImagePtr image_;
    int activityStyle_ = 1;
    bool showActivity_ = false;
    double progress_ = 0;
    ui::Rect targetBounds_;
    ui::Rect captionRect_;
    ui::Rect progressRect_ { 0, 0, 210, 20 };
    ui::Rect activityRect_;
    ui::Rect imageRect_;
    ui::Size fixedSize_;
    ui::Size activitySize_ { 20, 20 };
    // Bumped by every show and update, so that a hide overtaken by a newer
    // tip does not reset the box under it.
    unsigned generation_ = 0;

    std::shared_ptr<ui::View> backgroundLayer_;
    std::shared_ptr<CommonTextLayer> captionLayer_;
    std::shared_ptr<ui::ImageView> imageLayer_;
    std::shared_ptr<CommonProgressLayer> progressLayer_;
    std::shared_ptr<CommonHudActivityView> activity_;
};
