#pragma once

#include "Screen.h"
#include "View.h"

#include <memory>

namespace ui {

class ViewController;

// The top of a view tree on screen. Holds its root page, whose view fills
// it; pages presented from the root go above that, and overlays added with
// `addSubview` (full-screen masks, action sheets, HUDs) stay on top of all.
// Windows are listed by level in `Application`.
class Window : public View {
public:
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;

    explicit Window(const Rect& frame = Screen::bounds());
    ~Window() override;
    static std::shared_ptr<Window> create(const Rect& frame = Screen::bounds());
    std::string className() const override { return "Window"; }
    bool isWindow() const override { return true; }
    std::shared_ptr<Window> sharedWindow() { return os::sharedSelf(this); }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Replaces the root page; the old one disappears and the new one appears
    // when the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The page in front: the root, or the last page presented over it.
    std::shared_ptr<ViewController> frontViewController() const;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Shows or hides the window (the root page appears or disappears).
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    double windowLevel() const { return level_; }
    void setWindowLevel(double level);

    void layoutSubviews() override;
    void didAddSubview(View* subview) override;

private:
    std::shared_ptr<ViewController> root_;
    double level_ = kLevelNormal;
    bool visible_ = false;
};

} // namespace ui
