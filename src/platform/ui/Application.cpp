/*
 * Tracks which windows are shown and derives the rest from that list: the front window, the key
 * window and, through the key window's front page, the look of the status bar. Windows report in
 * through windowDidShow and windowDidHide; the list holds them weakly, so a window nothing else
 * owns has to go through retainWindow as well. A window shown or hidden ends in setNeedsDisplay,
 * which calls the display handler when one is set.
 */
#include "Application.h"

#include "Screen.h"
#include "ViewController.h"
#include "Window.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"

#include <algorithm>

namespace ui {

Application::Application() = default;
Application::~Application() = default;

Application& Application::shared()
{
    return *os::Environment::current().singleton<Application>();
}

void Application::didEnterBackground()
{
    // The flag changes before the post, so an observer already reads the new state, and a repeated
    // call posts nothing.
    if (inBackground_)
        return;
    inBackground_ = true;
    os::Environment::current().notificationCenter().post(kDidEnterBackgroundNotification);
}

void Application::willEnterForeground()
{
    if (!inBackground_)
        return;
    inBackground_ = false;
    os::Environment::current().notificationCenter().post(kWillEnterForegroundNotification);
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (auto& weak : windows_) {
        auto w = weak.lock();
        if (w && w->isVisible() && !w->isHidden())
            out.push_back(std::move(w));
    }
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

std::shared_ptr<Window> Application::frontWindow() const
{
    auto all = windows();
    return all.empty() ? nullptr : all.back();
}

void Application::windowDidShow(const std::shared_ptr<Window>& window)
{
    // Dropping the earlier entry first keeps a window listed once; shown again, it moves in front
    // of the others of its level.
    windowDidHide(window.get());
    windows_.push_back(window);
    setNeedsDisplay();
}

void Application::windowDidHide(const Window* window)
{
    std::erase_if(windows_, [&](auto& weak) {
        auto w = weak.lock();
        return !w || w.get() == window;
    });
    // The hidden window is already out of the list here, so the search below cannot hand the key
    // role back to it.
    if (auto key = keyWindow_.lock(); key && key.get() == window) {
        keyWindow_.reset();
        // The key role goes back to the front-most normal window left.
        for (auto& w : windows()) {
            // The list runs back to front, so the last match wins; with no match, no window is
            // key.
            if (w->windowLevel() <= Window::kLevelNormal)
                keyWindow_ = w;
        }
    }
    setNeedsDisplay();
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window)
{
    keyWindow_ = window;
    updateStatusBarAppearance();
}

void Application::retainWindow(std::shared_ptr<Window> window)
{
    if (window)
        retained_.push_back(std::move(window));
}

void Application::releaseWindow(const Window* window)
{
    std::erase_if(retained_, [&](auto& w) { return w.get() == window; });
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation)
{
    statusBarHidden_ = hidden;
    setNeedsDisplay();
}

Rect Application::statusBarFrame() const
{
    if (statusBarHidden_)
        return {};
    return { 0, 0, Screen::kWidth, Screen::kStatusBarHeight };
}

void Application::updateStatusBarAppearance()
{
    auto key = keyWindow();
    if (!key)
        return;
    auto front = key->frontViewController();
    if (!front)
        return;
    ViewController* decider = front.get();
    // Follows each page to the child it names; the limit of 32 steps ends the walk if pages name
    // each other in a circle.
    for (int depth = 0; depth < 32; ++depth) {
        ViewController* child = decider->childViewControllerForStatusBarStyle();
        if (!child)
            break;
        decider = child;
    }
    statusBarStyle_ = decider->preferredStatusBarStyle().value_or(StatusBarStyle::Default);
    statusBarHidden_ = decider->prefersStatusBarHidden();
    setNeedsDisplay();
}

void Application::setNeedsDisplay()
{
    if (displayHandler_)
        displayHandler_();
}

} // namespace ui
