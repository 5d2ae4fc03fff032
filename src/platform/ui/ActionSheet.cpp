/*
 * Shows a dimmed, full-size view with a column of buttons at its bottom edge and reports which one
 * was chosen. Titles, buttons and the special indexes share one numbering, and build() makes the
 * buttons anew from the titles whenever the sheet is shown or a title is added after that. Button
 * taps, taps outside the panel and the press methods all end in tapped(), which tells the
 * listeners and removes the sheet.
 */
#include "ActionSheet.h"

#include "Application.h"
#include "Button.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "Screen.h"
#include "Window.h"

#include "platform/os/WeakSelf.h"

namespace ui {

namespace {

constexpr double kMargin = 8;
constexpr double kRowHeight = 57;
constexpr double kGap = 8;

} // namespace

// Indexes follow the order of insertion: destructive first, then the others, cancel last. With a
// destructive title, two others and cancel, they are 0, 1 and 2, and 3.
ActionSheet::ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::bounds())
    , delegate_(std::move(delegate))
{
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        titles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& t : otherButtonTitles)
        titles_.push_back(std::move(t));
    if (cancelButtonTitle) {
        cancelIndex_ = int(titles_.size());
        titles_.push_back(std::move(*cancelButtonTitle));
    }
    setBackgroundColor(Color(0, 0, 0, 0.4));
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

std::shared_ptr<ActionSheet> ActionSheet::create(std::weak_ptr<ActionSheetDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<ActionSheet>(std::move(delegate), std::move(cancelButtonTitle),
        std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

int ActionSheet::addButtonWithTitle(std::string title)
{
    // A new button takes the cancel button's place and pushes it down by one, so cancel stays
    // last: with cancel at 2, the new button gets 2 and cancel becomes 3.
    int index = cancelIndex_ >= 0 ? cancelIndex_ : int(titles_.size());
    titles_.insert(titles_.begin() + index, std::move(title));
    if (cancelIndex_ >= 0)
        ++cancelIndex_;
    // Each button carries the index it was built with, so a panel already made must be rebuilt.
    if (panel_)
        build();
    return index;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < int(titles_.size()) ? titles_[index] : std::string();
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const
{
    return index >= 0 && index < int(buttons_.size()) ? buttons_[index] : nullptr;
}

void ActionSheet::build()
{
    if (panel_)
        panel_->removeFromSuperview();
    buttons_.clear();
    panel_ = View::create();
    for (int i = 0; i < int(titles_.size()); ++i) {
        auto b = Button::create();
        b->setTitle(titles_[i]);
        b->setTitleColor(i == destructiveIndex_ ? Color::rgb(255, 59, 48) : Color::rgb(0, 122, 255));
        b->titleLabel().setFont(i == cancelIndex_ ? Font::boldSystemFont(20) : Font::systemFont(20));
        b->setBackgroundColor(Color::white(0.97));
        if (i == cancelIndex_)
            b->layer().cornerRadius = 13;
        // Bound weakly because the sheet owns its buttons; a strong reference back would keep both
        // alive.
        b->addTarget(ControlEvent::TouchUpInside, os::bindWeak(this, [i](ActionSheet& self) { self.tapped(i); }));
        panel_->addSubview(b);
        buttons_.push_back(std::move(b));
    }
    addSubview(panel_);
    setNeedsLayout();
    layoutIfNeeded();
}

// Stacks the rows from the top of the panel, then places the panel by its total height. Two plain
// buttons and cancel give 2 * 57 + 8 + 57 + 8 = 187, so the panel starts 187 above the bottom
// edge, and the last 8 are the margin under cancel.
void ActionSheet::layoutSubviews()
{
    if (!panel_)
        return;
    const double w = bounds().width() - 2 * kMargin;
    double y = 0;
    for (int i = 0; i < int(buttons_.size()); ++i) {
        if (i == cancelIndex_)
            continue;
        // Half a point short of the row height, which leaves a thin line between neighbouring
        // buttons.
        buttons_[i]->setFrame({ 0, y, w, kRowHeight - 0.5 });
        y += kRowHeight;
    }
    if (cancelIndex_ >= 0) {
        y += kGap;
        buttons_[cancelIndex_]->setFrame({ 0, y, w, kRowHeight });
        y += kRowHeight;
    }
    y += kMargin;
    panel_->setFrame({ kMargin, bounds().height() - y, w, y });
}

void ActionSheet::showInView(View& view)
{
    if (superview())
        return;
    View* target = view.window();
    // Keeps the key window alive while the raw pointer to it is in use.
    std::shared_ptr<Window> key;
    if (!target) {
        key = Application::shared().keyWindow();
        target = key ? key.get() : &view;
    }
    // Must come before build(), which lays the panel out at once from the sheet's bounds.
    setFrame(target->bounds());
    build();
    // A sheet shown before still has its tap recognizer, so a second one is not added.
    if (!gestureRecognizers().empty()) {
        target->addSubview(sharedFromThis());
        return;
    }
    auto mask = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        if (g.state() != GestureState::Ended || !panel_)
            return;
        Point p = g.locationInView(this);
        // Without a cancel button, a tap outside the panel does nothing.
        if (!panel_->frame().contains(p) && cancelIndex_ >= 0)
            tapped(cancelIndex_);
    });
    mask->setCancelsTouchesInView(false);
    addGestureRecognizer(mask);
    target->addSubview(sharedFromThis());
}

void ActionSheet::tapped(int index)
{
    // The listeners or the removal may drop the last outside reference to the sheet, so this one
    // holds it until the method ends.
    auto keep = sharedFromThis();
    // A sheet already removed ignores further taps, so one showing reports one choice.
    if (!superview())
        return;
    if (auto d = delegate_.lock())
        d->clickedButtonAtIndex(*this, index);
    if (clicked_)
        clicked_(*this, index);
    removeFromSuperview();
}

bool ActionSheet::pressDefaultButton()
{
    if (!superview())
        return false;
    // The default button is the first that is neither cancel nor destructive: index 1 when a
    // destructive button holds 0.
    for (int i = 0; i < int(titles_.size()); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_) {
            tapped(i);
            return true;
        }
    }
    return false;
}

bool ActionSheet::pressCancelButton()
{
    if (!superview() || cancelIndex_ < 0)
        return false;
    tapped(cancelIndex_);
    return true;
}

// Removes the sheet without telling the delegate or the click handler, unlike tapped().
void ActionSheet::dismissWithClickedButtonIndex(int, bool)
{
    removeFromSuperview();
}

} // namespace ui
