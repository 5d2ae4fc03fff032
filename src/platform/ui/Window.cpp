#include "Window.h"

#include "Application.h"
#include "Keyboard.h"
#include "ViewController.h"

#include "platform/os/Environment.h"

namespace ui {

Window::Window(const Rect& frame)
    : View(frame)
{
    Keyboard::shared();
    setHidden(true);
}

Window::~Window() = default;

std::shared_ptr<Window> Window::create(const Rect& frame)
{
    return std::make_shared<Window>(frame);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == root_)
        return;
    auto old = std::move(root_);
    if (old) {
        if (visible_)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded() && old->viewIfLoaded()->superview() == this)
            old->viewIfLoaded()->removeFromSuperview();
        if (visible_)
            old->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_)
        return;
    auto& view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    insertSubview(view, 0);
    if (visible_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
        Application::shared().updateStatusBarAppearance();
    }
}

std::shared_ptr<ViewController> Window::frontViewController() const
{
    auto front = root_;
    while (front && front->presentedViewController())
        front = front->presentedViewController();
    return front;
}

void Window::makeKeyAndVisible()
{
    setVisible(true);
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    Application::shared().setKeyWindow(sharedWindow());
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

void Window::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    setHidden(!visible);
    // Only the page in front is on screen; those under a presented page stay out of sight.
    auto front = frontViewController();
    if (visible) {
        Application::shared().windowDidShow(sharedWindow());
        layoutIfNeeded();
    } else {
        Application::shared().windowDidHide(this);
    }
    if (front) {
        front->beginAppearanceTransition(visible, false);
        front->endAppearanceTransition();
    }
}

void Window::setWindowLevel(double level)
{
    level_ = level;
    Application::shared().setNeedsDisplay();
}

void Window::layoutSubviews()
{
    if (root_ && root_->isViewLoaded())
        root_->viewIfLoaded()->setFrame(bounds());
}

// The keyboard's panel stays above what is added over the pages later.
void Window::didAddSubview(View* subview)
{
    View::didAddSubview(subview);
    if (subview && os::Environment::exists())
        Keyboard::shared().windowDidAddSubview(*this, *subview);
}

} // namespace ui
