#pragma once

#include "Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ViewController;
class Window;

enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class StatusBarAnimation { None, Fade, Slide };

// The application's shared state in the toolkit: its windows back to front,
// the key window and the status bar. One per environment.
class Application {
public:
    Application();
    ~Application();
    static Application& shared();

    // Visible windows sorted by level, back to front (equal levels keep the order they were shown in).
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // The front-most visible window, whatever its level.
    std::shared_ptr<Window> frontWindow() const;

    // --- Status bar. The style and hidden state follow the front page of the
    // key window (its `preferredStatusBarStyle` and `prefersStatusBarHidden`)
    // whenever a page asks for an update or a transition ends.
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    // (0, 0, screen width, 20) while shown, empty while hidden.
    Rect statusBarFrame() const;
    void updateStatusBarAppearance();
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool on) { networkActivity_ = on; }
    // The number on the application's icon; 0 clears it and the delivered notifications.
    int applicationIconBadgeNumber() const { return iconBadgeNumber_; }
    void setApplicationIconBadgeNumber(int number) { iconBadgeNumber_ = number; }

    // Whether the screen stays awake (the phone's idle timer switched off)
    // and how bright it is (0...1); players and live pages set them.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    double screenBrightness() const { return screenBrightness_; }
    void setScreenBrightness(double brightness)
    {
        screenBrightness_ = brightness < 0 ? 0 : brightness > 1 ? 1 : brightness;
    }

    // The app leaving the screen (its window minimised or left for another)
    // and coming back: each posts its notification, once a move.
    static constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    bool isInBackground() const { return inBackground_; }
    void didEnterBackground();
    void willEnterForeground();

    // Called by windows.
    void windowDidShow(const std::shared_ptr<Window>& window);
    void windowDidHide(const Window* window);
    void setKeyWindow(const std::shared_ptr<Window>& window);

    // Windows that nothing else owns while they are shown (alerts); the
    // environment releases them when it ends.
    void retainWindow(std::shared_ptr<Window> window);
    void releaseWindow(const Window* window);

    // Called whenever something on screen changed (the desktop repaints).
    void setNeedsDisplay();
    void setDisplayHandler(std::function<void()> handler) { displayHandler_ = std::move(handler); }

private:
    std::vector<std::weak_ptr<Window>> windows_;
    std::vector<std::shared_ptr<Window>> retained_;
    std::weak_ptr<Window> keyWindow_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    bool inBackground_ = false;
    int iconBadgeNumber_ = 0;
    bool idleTimerDisabled_ = false;
    double screenBrightness_ = 1.0;
    std::function<void()> displayHandler_;
};

} // namespace ui
