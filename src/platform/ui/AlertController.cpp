/*
 * Builds a modal dialog whose buttons match actions_ index by index, and carries out one choice
 * from it. loadView makes the root, the box, the labels and then the buttons; the root calls back
 * into layoutBox whenever it is laid out. Taps, Return and Escape end in chooseActionAtIndex,
 * which lets the first choice through and runs its handler when the dismissal completes. Actions
 * may be added before or after loading: once box_ exists, addAction rebuilds the buttons.
 */
#include "AlertController.h"

#include "Button.h"
#include "KeyedDialog.h"
#include "Label.h"
#include "Screen.h"

#include "platform/os/WeakSelf.h"

namespace ui {

namespace {

constexpr double kAlertWidth = 270;
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kSheetRowHeight = 57;
constexpr double kSheetMargin = 8;
constexpr double kLine = 0.5;
const Color kDim = Color(0, 0, 0, 0.4);
const Color kPanel = Color::white(0.97);
const Color kBlue = Color::rgb(0, 122, 255);
const Color kRed = Color::rgb(255, 59, 48);

// The full-screen root: lays the box out whenever its size changes, and
// answers Return and Escape for its page.
class AlertControllerView : public View, public KeyedDialog {
public:
    AlertControllerView(const Rect& frame, std::function<void()> layout, std::function<bool(bool)> key)
        : View(frame)
        , layout_(std::move(layout))
        , key_(std::move(key))
    {
    }
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (layout_)
            layout_();
    }
    // The flag tells the keys apart, true for Return and false for Escape. A false result means
    // that the key chose nothing.
    bool pressDefaultButton() override { return key_ && key_(true); }
    bool pressCancelButton() override { return key_ && key_(false); }

private:
    std::function<void()> layout_;
    std::function<bool(bool)> key_;
};

} // namespace

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : title_(std::move(title))
    , message_(std::move(message))
    , style_(style)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

std::shared_ptr<AlertController> AlertController::create(
    std::string title, std::string message, AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(AlertAction action)
{
    actions_.push_back(std::move(action));
    if (box_)
        buildButtons();
}

std::shared_ptr<Button> AlertController::buttonAtIndex(int index) const
{
    if (index < 0 || index >= int(buttons_.size()))
        return nullptr;
    return buttons_[index];
}

void AlertController::chooseActionAtIndex(int index)
{
    // An index out of range leaves chosen_ unset, so a valid choice can still follow.
    if (chosen_ || index < 0 || index >= int(actions_.size()))
        return;
    chosen_ = true;
    // Copied rather than referenced, since an addAction during the dismissal may reallocate
    // actions_.
    auto handler = actions_[index].handler;
    auto self = os::sharedSelf(this);
    // The page keeps itself until its handler has run.
    dismissViewController(true, [self, handler] {
        if (handler)
            handler();
    });
}

bool AlertController::chooseDefaultAction()
{
    return chooseFirst(AlertActionStyle::Default);
}

bool AlertController::chooseCancelAction()
{
    return chooseFirst(AlertActionStyle::Cancel);
}

// The first action of that style; an alert with one action answers either key with it.
bool AlertController::chooseFirst(AlertActionStyle style)
{
    if (chosen_)
        return false;
    for (int i = 0; i < int(actions_.size()); ++i) {
        if (actions_[std::size_t(i)].style == style) {
            chooseActionAtIndex(i);
            return true;
        }
    }
    // An alert whose one action has the Cancel style has no Default action for Return to find, so
    // the loop falls through to here and picks index 0. A sheet with the same action returns false
    // for Return.
    if (style_ == AlertControllerStyle::Alert && actions_.size() == 1) {
        chooseActionAtIndex(0);
        return true;
    }
    return false;
}

void AlertController::loadView()
{
    // The page holds the root view, so the root's callbacks hold the page weakly. Strong
    // references would form a cycle and keep both alive.
    auto weak = os::weakSelf(this);
    auto root = std::make_shared<AlertControllerView>(
        Screen::bounds(), os::bindWeak(this, [](AlertController& self) { self.layoutBox(); }), [weak](bool confirm) {
            auto self = weak.lock();
            return self && (confirm ? self->chooseDefaultAction() : self->chooseCancelAction());
        });
    root->setBackgroundColor(kDim);
    root->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    box_ = View::create();
    // This grey shows through the half-point gaps that layoutBox leaves between the lighter
    // panels, which is how the hairlines appear.
    box_->setBackgroundColor(Color::white(0.8));
    box_->layer().cornerRadius = style_ == AlertControllerStyle::Alert ? 12 : 13;
    box_->setClipsToBounds(true);
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(style_ == AlertControllerStyle::Alert ? 17 : 13));
    messageLabel_ = Label::create();
    messageLabel_->setFont(Font::systemFont(13));
    for (auto* label : { titleLabel_.get(), messageLabel_.get() }) {
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setBackgroundColor(kPanel);
    }
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    root->addSubview(box_);
    setView(root);
    // Runs after setView, so that the layout it requests reaches the new root.
    buildButtons();
}

void AlertController::buildButtons()
{
    // Each button leaves whatever parent it has: a sheet's cancel button sits in the root, the
    // others in the box.
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    for (int i = 0; i < int(actions_.size()); ++i) {
        const auto& action = actions_[i];
        auto b = Button::create();
        b->setTitle(action.title);
        b->setTitleColor(action.style == AlertActionStyle::Destructive ? kRed : kBlue);
        b->titleLabel().setFont(
            action.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        b->setBackgroundColor(kPanel);
        // The captured index stays right because actions are only ever appended. The new button
        // has no parent yet; layoutBox gives it one.
        b->addTarget(ControlEvent::TouchUpInside,
            os::bindWeak(this, [i](AlertController& self) { self.chooseActionAtIndex(i); }));
        buttons_.push_back(std::move(b));
    }
    if (view())
        view()->setNeedsLayout();
}

// Places everything from the top down. y is the height used so far and ends as the height of the
// box; without any text it starts at 0 and the first stacked row gets no hairline above it.
void AlertController::layoutBox()
{
    if (!box_)
        return;
    const Rect bounds = view()->bounds();
    const bool alert = style_ == AlertControllerStyle::Alert;
    const double width = alert ? kAlertWidth : bounds.width() - 2 * kSheetMargin;
    const double inner = width - 2 * kPadding;

    double y = 0;
    const bool hasText = !title_.empty() || !message_.empty();
    if (hasText) {
        y = kPadding;
        for (auto* label : { titleLabel_.get(), messageLabel_.get() }) {
            if (label->text().empty()) {
                label->setFrame({ 0, y, width, 0 });
                continue;
            }
            // The text is measured at the padded width with a height that is in effect unlimited,
            // while the label spans the full width; centring keeps the text off the edges.
            Size s = label->sizeThatFits({ inner, 1e6 });
            label->setFrame({ 0, y, width, s.height + 4 });
            y += s.height + 4;
        }
        // With a title 20 high and a message 16 high, y goes 16, 40, 60 and here 72. The title's
        // frame then becomes 0 to 40 and the message's 40 to 72, leaving no gap for the grey to
        // show through.
        y += kPadding - 4;
        // The labels' panel runs across the whole width.
        titleLabel_->setFrame({ 0, 0, width, titleLabel_->frame().maxY() });
        messageLabel_->setFrame({ 0, titleLabel_->frame().maxY(), width, y - titleLabel_->frame().maxY() });
    } else {
        titleLabel_->setFrame({});
        messageLabel_->setFrame({});
    }

    // A sheet shows its first cancel action apart, at the bottom.
    std::shared_ptr<Button> cancel;
    std::vector<std::shared_ptr<Button>> rows;
    for (int i = 0; i < int(buttons_.size()); ++i) {
        // Just the first cancel action of a sheet is set apart. A second one joins the rows, as do
        // the cancel actions of an alert.
        if (!alert && actions_[i].style == AlertActionStyle::Cancel && !cancel)
            cancel = buttons_[i];
        else
            rows.push_back(buttons_[i]);
    }
    const double rowHeight = alert ? kButtonHeight : kSheetRowHeight;
    // Two buttons of an alert share one row: each is (270 - 0.5) / 2 = 134.75 wide and the second
    // starts at 135.25.
    if (alert && rows.size() == 2) {
        const double w = (width - kLine) / 2;
        rows[0]->setFrame({ 0, y + kLine, w, rowHeight });
        rows[1]->setFrame({ w + kLine, y + kLine, w, rowHeight });
        y += kLine + rowHeight;
    } else {
        for (auto& b : rows) {
            b->setFrame({ 0, y + (y > 0 ? kLine : 0), width, rowHeight });
            y = b->frame().maxY();
        }
    }
    // Layout runs again on each size change, so a button already in the box is not added a second
    // time.
    for (auto& b : rows)
        if (b->superview() != box_.get())
            box_->addSubview(b);

    if (alert) {
        box_->setFrame({ (bounds.width() - width) / 2, (bounds.height() - y) / 2, width, y });
        return;
    }
    // A sheet is stacked upward from here. In a root 568 high, bottom is 560, the cancel button
    // takes 503 to 560, and the box ends at 495, a margin of 8 above it.
    double bottom = bounds.height() - kSheetMargin;
    if (cancel) {
        if (cancel->superview() != view().get())
            view()->addSubview(cancel);
        // Outside the box the button no longer gets the box's clipping, so it rounds its own
        // corners.
        cancel->layer().cornerRadius = 13;
        cancel->setClipsToBounds(true);
        cancel->setFrame({ kSheetMargin, bottom - rowHeight, width, rowHeight });
        bottom -= rowHeight + kSheetMargin;
    }
    box_->setFrame({ kSheetMargin, bottom - y, width, y });
}

} // namespace ui
