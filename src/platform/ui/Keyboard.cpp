#include "Keyboard.h"

#include "Application.h"
#include "KeyboardPanel.h"
#include "PickerView.h"
#include "Responder.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TextField.h"
#include "TextInputTraits.h"
#include "TextView.h"
#include "Window.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

std::shared_ptr<View> inputViewOf(Responder& input)
{
    if (auto* field = dynamic_cast<TextField*>(&input))
        return field->inputView();
    if (auto* text = dynamic_cast<TextView*>(&input))
        return text->inputView();
    return nullptr;
}

std::shared_ptr<View> accessoryViewOf(Responder& input)
{
    if (auto* field = dynamic_cast<TextField*>(&input))
        return field->inputAccessoryView();
    return nullptr;
}

// The window an input sits in.
Window* windowOf(Responder& input)
{
    auto* view = dynamic_cast<View*>(&input);
    return view ? dynamic_cast<Window*>(view->window()) : nullptr;
}

PickerView* pickerIn(View* view)
{
    if (!view)
        return nullptr;
    if (auto* picker = dynamic_cast<PickerView*>(view))
        return picker;
    for (auto& sub : view->subviews())
        if (auto* picker = pickerIn(sub.get()))
            return picker;
    return nullptr;
}

// Scrolls every scroll view holding `input` so the input shows whole in
// what the scroll view shows above the panel, as a field that takes the
// focus below the fold or under the keyboard comes into sight. Pages that
// shrink their lists for the keyboard have done so on will-show, before this.
void scrollIntoSight(Responder& input, const View* panel, double above = 0, double below = 0)
{
    auto* view = dynamic_cast<View*>(&input);
    Window* window = windowOf(input);
    if (!view || !window)
        return;
    for (View* v = view->superview(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        Rect shown = scroll->bounds();
        if (panel && panel->superview() == window && !panel->isHidden()) {
            Rect covered = window->convertRectTo(panel->frame(), scroll);
            if (covered.minY() > shown.minY() && covered.minY() < shown.maxY())
                shown.size.height = covered.minY() - shown.minY();
        }
        Rect r = view->convertRectTo(view->bounds(), scroll);
        r = { r.x(), r.y() - above, r.width(), r.height() + above + below };
        // Down until its bottom shows, but never past its top.
        double dy = 0;
        if (r.maxY() > shown.maxY())
            dy = r.maxY() - shown.maxY();
        if (r.minY() - dy < shown.minY())
            dy = r.minY() - shown.minY();
        Point o = scroll->contentOffset();
        const double lowest = scroll->minimumContentOffset().y;
        o.y = std::clamp(o.y + dy, lowest, std::max(lowest, scroll->maximumContentOffset().y));
        if (o.y != scroll->contentOffset().y) {
            scroll->setContentOffset(o);
            scroll->layoutIfNeeded();
        }
    }
}

// A text input that can take typing.
bool takesTyping(View& view)
{
    if (auto* field = dynamic_cast<TextField*>(&view))
        return field->canBecomeFirstResponder();
    if (auto* text = dynamic_cast<TextView*>(&view))
        return text->isEditable() && text->canBecomeFirstResponder();
    return false;
}

void collectInputs(View& view, const View* skip, std::vector<View*>& out)
{
    if (&view == skip || view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled())
        return;
    if (takesTyping(view)) {
        out.push_back(&view);
        return;
    }
    for (auto& sub : view.subviews())
        collectInputs(*sub, skip, out);
}

} // namespace

Keyboard::Keyboard()
{
    auto& centre = os::Environment::current().notificationCenter();
    auto begin = [](const os::Notification&) {
        if (auto* input = Responder::currentFirstResponder())
            Keyboard::shared().show(*input);
    };
    // The input that ended editing has already resigned; whichever input
    // the keyboard types into goes.
    auto end = [](const os::Notification&) {
        auto& keyboard = Keyboard::shared();
        if (auto* input = keyboard.input(); input && !input->isFirstResponder())
            keyboard.hide(*input);
    };
    for (const char* name : { kTextFieldTextDidBeginEditingNotification, kTextViewTextDidBeginEditingNotification })
        observers_.push_back(centre.addObserver(name, nullptr, begin));
    for (const char* name : { kTextFieldTextDidEndEditingNotification, kTextViewTextDidEndEditingNotification })
        observers_.push_back(centre.addObserver(name, nullptr, end));
    observers_.push_back(centre.addObserver(
        kInputViewsDidReloadNotification, nullptr, [](const os::Notification& n) { Keyboard::shared().reload(n); }));
}

Keyboard::~Keyboard()
{
    if (pendingHide_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pendingHide_);
}

Keyboard& Keyboard::shared()
{
    return *os::Environment::current().singleton<Keyboard>();
}

Rect Keyboard::shownFrame() const
{
    return { 0, Screen::kHeight - height_, Screen::kWidth, height_ };
}

Rect Keyboard::hiddenFrame() const
{
    return { 0, Screen::kHeight, Screen::kWidth, height_ };
}

Responder* Keyboard::input() const
{
    if (!visible_)
        return nullptr;
    auto in = input_.lock();
    return in.get();
}

void Keyboard::post(const char* name, const KeyboardInfo& info)
{
    os::Environment::current().notificationCenter().post(name, nullptr, {}, info);
}

void Keyboard::placePanel(Responder& input)
{
    if (!panel_)
        panel_ = std::make_shared<KeyboardPanel>();
    panel_->setContent(accessoryViewOf(input), inputViewOf(input));
    Window* window = windowOf(input);
    height_ = window ? panel_->contentHeight() : 0;
    if (panel_->isEmpty() || !window) {
        panel_->removeFromSuperview();
        return;
    }
    Rect f = shownFrame();
    panel_->setFrame({ f.x() - window->frame().x(), f.y() - window->frame().y(), f.width(), f.height() });
    panel_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    if (panel_->superview() == window)
        window->bringSubviewToFront(panel_.get());
    else
        window->addSubview(panel_);
    // Laid out at once: pages that answer the notifications measure the picker.
    panel_->layoutIfNeeded();
    panel_->setNeedsDisplay();
}

void Keyboard::show(Responder& input)
{
    auto& loop = os::Environment::current().runLoop();
    if (pendingHide_) {
        loop.cancel(pendingHide_);
        pendingHide_ = 0;
    }
    const bool wasVisible = visible_;
    Rect begin = shownFrame();
    visible_ = true;
    input_ = input.weak_from_this();
    placePanel(input);
    KeyboardInfo info { wasVisible ? begin : hiddenFrame(), shownFrame(), kAnimationDuration };
    post(kWillShowNotification, info);
    if (input.isFirstResponder())
        scrollIntoSight(input, panel_.get());
    Application::shared().setNeedsDisplay();
    loop.schedule(kAnimationDuration, [info] {
        if (os::Environment::exists() && Keyboard::shared().isVisible())
            Keyboard::shared().post(kDidShowNotification, info);
    });
}

void Keyboard::reload(const os::Notification& notification)
{
    auto* current = input();
    if (current && notification.sender == current)
        show(*current);
}

void Keyboard::hide(Responder& input)
{
    if (!visible_ || pendingHide_)
        return;
    auto current = input_.lock();
    if (current && current.get() != &input)
        return;
    // The picker leaves the window with its input at once, so nothing under
    // it stays covered; an input taking the focus in the same turn brings
    // it back.
    if (panel_)
        panel_->removeFromSuperview();
    pendingHide_ = os::Environment::current().runLoop().post([] {
        if (os::Environment::exists())
            Keyboard::shared().finishHide();
    });
}

void Keyboard::finishHide()
{
    pendingHide_ = 0;
    if (!visible_)
        return;
    visible_ = false;
    input_.reset();
    KeyboardInfo info { shownFrame(), hiddenFrame(), kAnimationDuration };
    if (panel_) {
        panel_->removeFromSuperview();
        panel_->setContent(nullptr, nullptr);
    }
    post(kWillHideNotification, info);
    Application::shared().setNeedsDisplay();
    os::Environment::current().runLoop().schedule(kAnimationDuration, [info] {
        if (os::Environment::exists() && !Keyboard::shared().isVisible())
            Keyboard::shared().post(kDidHideNotification, info);
    });
}

void Keyboard::windowDidAddSubview(Window& window, View& added)
{
    if (panel_ && &added != panel_.get() && panel_->superview() == &window)
        window.bringSubviewToFront(panel_.get());
}

// --- Keys

bool Keyboard::focusNextInput(bool backward)
{
    auto* current = Responder::currentFirstResponder();
    auto* currentView = dynamic_cast<View*>(current);
    Window* window = current ? windowOf(*current) : nullptr;
    std::shared_ptr<Window> key;
    if (!window) {
        key = Application::shared().keyWindow();
        if (!key || !key->isVisible())
            key = Application::shared().frontWindow();
        window = key.get();
    }
    if (!window)
        return false;

    // A list scrolls on to show what follows the focused input, as the rows
    // after it (or before it, backwards) may not be made while out of sight.
    constexpr double kLookAhead = 88;
    if (current && currentView)
        scrollIntoSight(*current, panel_.get(), backward ? kLookAhead : 0, backward ? 0 : kLookAhead);

    // Only inputs a finger could reach: a page under the front page, or a
    // field scrolled out of sight or covered by another view, is passed over.
    // The panel does not count as covering, so the rows under a picker stay
    // within reach. Reading order: by line from the top, then from the left.
    auto reachable = [&] {
        std::vector<View*> inputs;
        collectInputs(*window, panel_.get(), inputs);
        const bool panelShown = panel_ && panel_->superview() == window && !panel_->isHidden();
        if (panelShown)
            panel_->setHidden(true);
        std::erase_if(inputs, [&](View* v) {
            Rect r = v->convertRectTo(v->bounds(), window);
            if (!window->bounds().contains({ r.midX(), r.midY() }))
                return true;
            View* hit = window->hitTest({ r.midX(), r.midY() });
            return !hit || (hit != v && !hit->isDescendantOf(v));
        });
        if (panelShown)
            panel_->setHidden(false);
        auto place = [window](View* v) {
            Rect r = v->convertRectTo(v->bounds(), window);
            return std::pair { std::floor(r.midY()), r.minX() };
        };
        std::stable_sort(inputs.begin(), inputs.end(), [&](View* a, View* b) { return place(a) < place(b); });
        return inputs;
    };
    std::vector<View*> inputs = reachable();
    // While no input follows the focused one in sight, the list holding it
    // scrolls on half a screen at a time (its rows are made only in sight),
    // so Tab goes on down a long form rather than back to its top.
    ScrollView* list = nullptr;
    for (View* v = currentView ? currentView->superview() : nullptr; v && !list; v = v->superview()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->isScrollEnabled())
            list = scroll;
    }
    for (int step = 0; list && step < 64; ++step) {
        auto at = std::find(inputs.begin(), inputs.end(), currentView);
        if (at == inputs.end() || (backward ? at != inputs.begin() : at + 1 != inputs.end()))
            break;
        const Point o = list->contentOffset();
        const double lowest = list->minimumContentOffset().y;
        const double highest = std::max(lowest, list->maximumContentOffset().y);
        const double half = std::max(22.0, list->bounds().height() / 2);
        const double y = std::clamp(o.y + (backward ? -half : half), lowest, highest);
        if (y == o.y)
            break;
        list->setContentOffset({ o.x, y });
        list->layoutIfNeeded();
        inputs = reachable();
    }
    if (inputs.empty())
        return false;

    auto at = std::find(inputs.begin(), inputs.end(), currentView);
    std::ptrdiff_t n = std::ptrdiff_t(inputs.size());
    std::ptrdiff_t index;
    if (at == inputs.end())
        index = backward ? n - 1 : 0;
    else
        index = ((at - inputs.begin()) + (backward ? n - 1 : 1)) % n;
    // An input that refuses the focus is passed over.
    for (std::ptrdiff_t tried = 0; tried < n; ++tried) {
        View* next = inputs[std::size_t((index + (backward ? -tried : tried) + n * n) % n)];
        if (next == currentView)
            return true;
        if (next->becomeFirstResponder())
            return true;
    }
    return false;
}

void Keyboard::dismiss()
{
    if (auto* current = Responder::currentFirstResponder())
        current->resignFirstResponder();
}

bool Keyboard::turnPicker(int rows)
{
    PickerView* picker = visible_ && panel_ && panel_->superview() ? pickerIn(panel_->inputView().get()) : nullptr;
    if (!picker)
        return false;
    picker->turnComponent(picker->activeComponent(), rows);
    return true;
}

bool Keyboard::moveToPickerColumn(int delta)
{
    PickerView* picker = visible_ && panel_ && panel_->superview() ? pickerIn(panel_->inputView().get()) : nullptr;
    if (!picker)
        return false;
    picker->setActiveComponent(picker->activeComponent() + delta);
    return true;
}

} // namespace ui
