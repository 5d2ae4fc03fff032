#pragma once

#include "kit/tips/CommonHudDelegate.h"
#include "kit/tips/CommonHudQueueItem.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

class CommonHudView;
namespace os {
class Timer;
}
namespace ui {
class View;
}

// A heads-up display that works through a queue of items: one dark box in
// the middle of a full-screen, clear root view that its owner puts into a
// window. Main thread only.
class CommonHud : public std::enable_shared_from_this<CommonHud> {
public:
    CommonHud();
    ~CommonHud();
    static std::shared_ptr<CommonHud> create(std::weak_ptr<CommonHudDelegate> delegate = {});

    // --- Settings
    double margin() const { return margin_; }
    void setMargin(double v) { margin_ = v; }
    double padding() const { return padding_; }
    void setPadding(double v) { padding_ = v; }
    double alpha() const { return alpha_; }
    // Recolours the box's background at once.
    void setAlpha(double v);
    double appearScaleFactor() const { return appearScaleFactor_; }
    // 0 is stored as 0.01.
    void setAppearScaleFactor(double v) { appearScaleFactor_ = v == 0 ? 0.01 : v; }
    double disappearScaleFactor() const { return disappearScaleFactor_; }
    void setDisappearScaleFactor(double v) { disappearScaleFactor_ = v == 0 ? 0.01 : v; }
    double progressBorderRadius() const { return progressBorderRadius_; }
    void setProgressBorderRadius(double v) { progressBorderRadius_ = v; }
    double progressBorderWidth() const { return progressBorderWidth_; }
    void setProgressBorderWidth(double v) { progressBorderWidth_ = v; }
    double progressBarRadius() const { return progressBarRadius_; }
    void setProgressBarRadius(double v) { progressBarRadius_ = v; }
    double progressBarInset() const { return progressBarInset_; }
    void setProgressBarInset(double v) { progressBarInset_ = v; }
    // (0, 0) stands for the middle of the root view.
    ui::Point center() const { return center_; }
    void setCenter(ui::Point p) { center_ = p; }
    bool shadowEnabled() const { return shadowEnabled_; }
    void setShadowEnabled(bool on);
    bool blockTouches() const { return blockTouches_; }
    void setBlockTouches(bool on) { blockTouches_ = on; }
    bool allowSuperviewInteraction() const { return allowSuperviewInteraction_; }
    void setAllowSuperviewInteraction(bool on) { allowSuperviewInteraction_ = on; }
    int accessoryPosition() const { return accessoryPosition_; }
    void setAccessoryPosition(int position) { accessoryPosition_ = position; }
    std::shared_ptr<CommonHudDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CommonHudDelegate> delegate) { delegate_ = std::move(delegate); }

    // The full-screen root view that holds the box.
    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<CommonHudView>& hudView() const { return hudView_; }

    // --- Content, forwarded to the box
    void setCaption(std::string caption);
    void setImage(ui::ImagePtr image);
    void setFixedSize(double width, double height);
    void setProgress(double progress);
    void setActivity(bool on);
    void setActivityStyle(int style);

    // --- Queue
    const std::vector<CommonHudQueueItem>& displayQueue() const { return displayQueue_; }
    int queuePosition() const { return queuePosition_; }
    void addQueueItem(CommonHudQueueItem item);
    void addQueueItems(const std::vector<CommonHudQueueItem>& items);
    void clearQueue();
    void startQueue();
    void showNextInQueue();
    // Valid indexes run from 0 to the count; the count hides the HUD.
    void showQueueAtIndex(int index);

    // --- Display
    void show();
    void update();
    void hide();
    // Hides after `seconds` on the run loop; only the last call counts.
    void hideAfter(double seconds);
    // A hide is scheduled and has not run yet.
    bool hidePending() const;
    // Returns the settings to their defaults once a hide has finished.
    void resetAfterHide();

    // --- The shared HUD of the application (one per environment)
    // Without destroy: the shared HUD, created when missing, put in front on
    // the front-most window. With destroy: drops it at once, nothing returned.
    static std::shared_ptr<CommonHud> getInstance(bool destroy);
    static std::shared_ptr<CommonHud> getInstance() { return getInstance(false); }
    // The shared HUD when there is one, without creating or moving it.
    static std::shared_ptr<CommonHud> existingInstance();
    static void hiddenTips() { getInstance(true); }
    static void Destroy() { getInstance(true); }
    static void showTips(const std::string& text) { showTips(text, false, 0); }
    static void showTips(const std::string& text, double hiddenAfterSeconds)
    {
        showTips(text, false, hiddenAfterSeconds);
    }
    static void showTips(const std::string& text, bool showIndicator) { showTips(text, showIndicator, 0); }
    static void showTips(const std::string& text, bool showIndicator, double hiddenAfterSeconds);
    // Attaches the root view to the front-most window that holds content and
    // neither an alert nor an action sheet (else the key window).
    void showOnMostTopWindow();

private:
    double margin_ = 10;
    double padding_ = 10;
    double alpha_ = 0.7;
    double appearScaleFactor_ = 1.4;
    double disappearScaleFactor_ = 1.4;
    double progressBorderRadius_ = 8;
    double progressBorderWidth_ = 2;
    double progressBarRadius_ = 5;
    double progressBarInset_ = 3;
    ui::Point center_;
    bool shadowEnabled_ = false;
    bool blockTouches_ = false;
    bool allowSuperviewInteraction_ = false;
    int accessoryPosition_ = 2;
    std::weak_ptr<CommonHudDelegate> delegate_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<CommonHudView> hudView_;
    std::vector<CommonHudQueueItem> displayQueue_;
    int queuePosition_ = 0;
    std::shared_ptr<os::Timer> hideTimer_;
};
