/*
 * Shows a dialog in a window created for each showing and reports the button that ended it. show
 * builds the box, puts this view into the new window and hands that window to the application;
 * close undoes this. window_ is weak and doubles as the visible flag, which show, the taps and the
 * keys test first. Taps and keys go through buttonTapped, which tells the listeners and then
 * closes, while dismissal from code goes straight to close. The view must be owned by a
 * shared_ptr, because it passes itself on through sharedFromThis.
 */
#include "AlertView.h"

#include "Application.h"
#include "Button.h"
#include "Label.h"
#include "Screen.h"
#include "Window.h"

#include "platform/os/WeakSelf.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
const Color kDim = Color(0, 0, 0, 0.4);
const Color kLine = Color::white(0.8);

} // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::bounds())
    , title_(std::move(title))
    , message_(std::move(message))
    , delegate_(std::move(delegate))
{
    // The cancel title goes in first, which gives it index 0. Without one cancelIndex_ stays -1
    // and matches no button.
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        buttonTitles_.push_back(std::move(*cancelButtonTitle));
    }
    for (auto& t : otherButtonTitles)
        buttonTitles_.push_back(std::move(t));
    setBackgroundColor(kDim);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

AlertView::~AlertView() = default;

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
    std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
        std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

int AlertView::addButtonWithTitle(std::string title)
{
    buttonTitles_.push_back(std::move(title));
    // Before the first build there is nothing to refresh, as show builds from the full list of
    // titles.
    if (box_)
        build();
    return int(buttonTitles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= int(buttonTitles_.size()))
        return {};
    return buttonTitles_[index];
}

std::shared_ptr<Button> AlertView::buttonAtIndex(int index) const
{
    if (index < 0 || index >= int(buttons_.size()))
        return nullptr;
    return buttons_[index];
}

// Starts again from an empty box: the old one takes its labels and buttons with it, and the new
// buttons capture their positions in buttonTitles_, which only grows.
void AlertView::build()
{
    if (box_)
        box_->removeFromSuperview();
    buttons_.clear();
    box_ = View::create({ 0, 0, kBoxWidth, 0 });
    // The box shows the hairlines between buttons; the text sits on a lighter panel.
    box_->setBackgroundColor(kLine);
    box_->layer().cornerRadius = 12;
    textArea_ = View::create();
    textArea_->setBackgroundColor(Color::white(0.97));
    // Added before the labels, so that it lies behind them.
    box_->addSubview(textArea_);
    box_->setClipsToBounds(true);
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setText(title_);
    messageLabel_ = Label::create();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    for (int i = 0; i < int(buttonTitles_.size()); ++i) {
        auto b = Button::create();
        b->setTitle(buttonTitles_[i]);
        b->setTitleColor(Color::rgb(0, 122, 255));
        b->titleLabel().setFont(i == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17));
        b->setBackgroundColor(Color::white(0.97));
        b->addTarget(ControlEvent::TouchUpInside, os::bindWeak(this, [i](AlertView& self) { self.buttonTapped(i); }));
        box_->addSubview(b);
        buttons_.push_back(std::move(b));
    }
    addSubview(box_);
    setNeedsLayout();
    // The box is created with zero height; this pass gives it its real one before build returns.
    layoutIfNeeded();
}

void AlertView::layoutSubviews()
{
    if (!box_)
        return;
    const double inner = kBoxWidth - 2 * kPadding;
    double y = kPadding + 4;
    for (auto* label : { titleLabel_.get(), messageLabel_.get() }) {
        // An empty text takes neither height nor the gap of 4 after it.
        if (label->text().empty()) {
            label->setFrame({ kPadding, y, inner, 0 });
            continue;
        }
        Size s = label->sizeThatFits({ inner, 1e6 });
        label->setFrame({ kPadding, y, inner, s.height });
        y += s.height + 4;
    }
    // With a title 20 high and a message 16 high, y goes 20, 44, 64 and here 76, the height of the
    // text panel. One row of buttons then brings the box to 76 + 0.5 + 44 = 120.5.
    y += kPadding - 4;
    textArea_->setFrame({ 0, 0, kBoxWidth, y });
    const double line = 0.5;
    // Exactly two buttons stand side by side. Any other number is stacked, each adding 44.5 to the
    // height.
    if (buttons_.size() == 2) {
        double w = (kBoxWidth - line) / 2;
        buttons_[0]->setFrame({ 0, y + line, w, kButtonHeight });
        buttons_[1]->setFrame({ w + line, y + line, w, kButtonHeight });
        y += line + kButtonHeight;
    } else {
        for (auto& b : buttons_) {
            b->setFrame({ 0, y + line, kBoxWidth, kButtonHeight });
            y += line + kButtonHeight;
        }
    }
    Rect b = bounds();
    box_->setFrame({ (b.width() - kBoxWidth) / 2, (b.height() - y) / 2, kBoxWidth, y });
}

void AlertView::show()
{
    if (isVisible())
        return;
    build();
    auto window = Window::create();
    window->setWindowLevel(Window::kLevelAlert);
    setFrame(window->bounds());
    window->addSubview(sharedFromThis());
    window_ = window;
    // The local pointer ends with this function and window_ is weak, so this is what keeps the
    // window alive. A strong window_ would form a cycle, since the window holds this view.
    Application::shared().retainWindow(window);
    window->setVisible(true);
}

void AlertView::buttonTapped(int index)
{
    // Closing gives up the window that holds this view, and a listener may drop other references.
    // This one keeps the object alive until the last callback returns.
    auto keep = sharedFromThis();
    if (!isVisible())
        return;
    if (auto d = delegate_.lock())
        d->clickedButtonAtIndex(*this, index);
    if (clicked_)
        clicked_(*this, index);
    // Harmless when a listener has already dismissed the dialog, since close returns once window_
    // is empty.
    close();
    // Locked again rather than reused, because the callbacks above may have destroyed the delegate
    // or set another.
    if (auto d = delegate_.lock())
        d->didDismissWithButtonIndex(*this, index);
}

bool AlertView::pressDefaultButton()
{
    if (!isVisible() || buttonTitles_.empty())
        return false;
    // With a cancel button and one other this is 1; with a single button, or no cancel button, it
    // is 0. A valid index from setKeyButtons then overrides it.
    int index = cancelIndex_ == 0 && buttonTitles_.size() > 1 ? 1 : 0;
    if (keyDefault_ >= 0 && keyDefault_ < int(buttonTitles_.size()))
        index = keyDefault_;
    buttonTapped(index);
    return true;
}

bool AlertView::pressCancelButton()
{
    if (!isVisible())
        return false;
    // An index set through setKeyButtons wins, then the cancel button, then a sole button. Two
    // buttons with neither of the first two leave Escape unanswered.
    if (keyCancel_ >= 0 && keyCancel_ < int(buttonTitles_.size()))
        buttonTapped(keyCancel_);
    else if (cancelIndex_ >= 0)
        buttonTapped(cancelIndex_);
    else if (buttonTitles_.size() == 1)
        buttonTapped(0);
    else
        return false;
    return true;
}

// Both arguments are ignored: the dialog closes at once and no index is reported.
void AlertView::dismissWithClickedButtonIndex(int, bool)
{
    close();
}

void AlertView::close()
{
    auto keep = sharedFromThis();
    auto window = window_.lock();
    // Emptied before the window is taken down, so isVisible is already false and a nested call to
    // close returns early.
    window_.reset();
    if (!window)
        return;
    window->setVisible(false);
    removeFromSuperview();
    // Comes last, as the application's hold is what kept the window; the local pointer keeps it
    // valid up to this call.
    Application::shared().releaseWindow(window.get());
}

} // namespace ui
