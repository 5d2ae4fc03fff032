#include "TextField.h"

#include "Button.h"
#include "Painter.h"
#include "TextMetrics.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Text.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kClearButtonSize = 19;
constexpr double kPadding = 7;

} // namespace

TextField::TextField()
{
    setOpaque(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

TextField::TextField(const Rect& frame)
    : TextField()
{
    setFrame(frame);
}

TextField::~TextField() = default;

std::shared_ptr<TextField> TextField::create(const Rect& frame)
{
    return std::make_shared<TextField>(frame);
}

std::string TextField::debugState() const
{
    std::string s = View::debugState();
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    add("text=\"" + displayText() + "\"");
    if (!placeholder_.empty())
        add("placeholder=\"" + placeholder_ + "\"");
    if (editing_)
        add("editing");
    if (!isEnabled())
        add("disabled");
    return s;
}

void TextField::setText(std::string text)
{
    buffer_.setText(std::move(text));
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setPlaceholder(std::string text)
{
    placeholder_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const Color& color)
{
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment a)
{
    alignment_ = a;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    if (style == TextBorderStyle::RoundedRect && backgroundColor().isClear())
        setBackgroundColor(Color::white());
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    clearMode_ = mode;
    setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_)
        addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    leftMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view)
{
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_)
        addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    rightMode_ = mode;
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool on)
{
    traits_.secureTextEntry = on;
    setNeedsDisplay();
}

void TextField::post(const char* name)
{
    if (os::Environment::exists())
        os::Environment::current().notificationCenter().post(name, this);
}

void TextField::reloadInputViews()
{
    if (isFirstResponder())
        post(kInputViewsDidReloadNotification);
}

bool TextField::shows(TextFieldViewMode mode) const
{
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    }
    return false;
}

bool TextField::isClearButtonShown() const
{
    return shows(clearMode_) && !text().empty() && !(rightView_ && shows(rightMode_));
}

// --- Focus

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled() && isUserInteractionEnabled();
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto keep = sharedFromThis();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    editing_ = true;
    if (clearsOnBegin_)
        buffer_.setText("");
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    post(kTextFieldTextDidBeginEditingNotification);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedFromThis();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this))
        return false;
    if (!Control::resignFirstResponder())
        return false;
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    post(kTextFieldTextDidEndEditingNotification);
    return true;
}

void TextField::touchesEnded(const TouchList& touches, const Event& event)
{
    bool wasTracking = isEnabled() && !touches.empty();
    Control::touchesEnded(touches, event);
    if (wasTracking && isTouchInside())
        becomeFirstResponder();
}

// --- Editing

bool TextField::replace(TextRange range, const std::string& replacement)
{
    auto keep = sharedFromThis();
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    buffer_.apply(range, replacement);
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    post(kTextFieldTextDidChangeNotification);
    return true;
}

void TextField::insertText(const std::string& text)
{
    // Each return key press ends the run of typed text before it.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string chunk = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!chunk.empty())
            replace(buffer_.rangeForInsert(), chunk);
        if (nl == std::string::npos)
            break;
        auto keep = sharedFromThis();
        if (auto d = delegate())
            d->textFieldShouldReturn(*this);
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
        start = nl + 1;
    }
}

void TextField::deleteBackward()
{
    TextRange r = buffer_.rangeForDeleteBackward();
    if (r.length > 0)
        replace(r, "");
}

void TextField::clear()
{
    auto keep = sharedFromThis();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
        return;
    if (text().empty())
        return;
    buffer_.setText("");
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    post(kTextFieldTextDidChangeNotification);
}

bool TextField::canPerformAction(EditAction action) const
{
    if (traits_.secureTextEntry && (action == EditAction::Copy || action == EditAction::Cut))
        return false;
    return true;
}

bool TextField::paste(const std::string& text)
{
    if (!canPerformAction(EditAction::Paste))
        return false;
    return replace(buffer_.rangeForInsert(), text);
}

std::string TextField::displayText() const
{
    if (!traits_.secureTextEntry)
        return text();
    std::string dots;
    for (std::size_t i = os::graphemeCount(text()); i > 0; --i)
        dots += "\xE2\x80\xA2";
    return dots;
}

// --- Layout and drawing

Rect TextField::textRect() const
{
    Rect b = bounds();
    double left = borderStyle_ == TextBorderStyle::None ? 0 : kPadding;
    double right = left;
    if (leftView_ && shows(leftMode_))
        left = leftView_->frame().maxX();
    if (rightView_ && shows(rightMode_))
        right = b.width() - rightView_->frame().minX();
    else if (isClearButtonShown())
        right = kClearButtonSize + kPadding;
    return { left, 0, std::max(0.0, b.width() - left - right), b.height() };
}

Size TextField::sizeThatFits(Size) const
{
    double h = std::ceil(TextMetrics::lineHeight(font_)) + (borderStyle_ == TextBorderStyle::None ? 0 : 10);
    return { bounds().width(), h };
}

void TextField::layoutSubviews()
{
    Rect b = bounds();
    if (leftView_) {
        leftView_->setHidden(!shows(leftMode_));
        Rect f = leftView_->frame();
        leftView_->setFrame({ 0, (b.height() - f.height()) / 2, f.width(), f.height() });
    }
    if (rightView_) {
        rightView_->setHidden(!shows(rightMode_));
        Rect f = rightView_->frame();
        rightView_->setFrame({ b.width() - f.width(), (b.height() - f.height()) / 2, f.width(), f.height() });
    }
    bool clearShown = isClearButtonShown();
    if (clearShown && !clearButton_) {
        clearButton_ = Button::create(ButtonType::Custom);
        clearButton_->setTitle("\xC3\x97"); // ×
        clearButton_->setTitleColor(Color::white());
        clearButton_->titleLabel().setFont(Font::systemFont(14));
        clearButton_->setBackgroundColor(Color::rgb(199, 199, 204));
        clearButton_->layer().cornerRadius = kClearButtonSize / 2;
        clearButton_->setAccessibilityIdentifier("clear");
        clearButton_->addTarget(ControlEvent::TouchUpInside, os::bindWeak(this, [](TextField& self) { self.clear(); }));
        addSubview(clearButton_);
    }
    if (clearButton_) {
        clearButton_->setHidden(!clearShown);
        clearButton_->setFrame({ b.width() - kClearButtonSize - kPadding / 2, (b.height() - kClearButtonSize) / 2,
            kClearButtonSize, kClearButtonSize });
    }
}

void TextField::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::RoundedRect:
        painter.strokeRoundedRect(b.insetBy(0.5, 0.5), 5, Color::rgb(204, 204, 204), 1);
        break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        painter.strokeRect(b.insetBy(0.5, 0.5), Color::black(), 1);
        break;
    case TextBorderStyle::None:
        break;
    }
    Rect r = textRect();
    bool empty = text().empty();
    std::string shown = empty ? placeholder_ : displayText();
    if (shown.empty() && !editing_)
        return;
    std::string line = TextMetrics::truncateTail(shown, font_, r.width());
    double w = TextMetrics::width(line, font_);
    double h = TextMetrics::lineHeight(font_);
    double x = r.x();
    if (alignment_ == TextAlignment::Center)
        x += (r.width() - w) / 2;
    else if (alignment_ == TextAlignment::Right)
        x += r.width() - w;
    double y = r.y() + (r.height() - h) / 2;
    if (!shown.empty())
        painter.drawText(line, { x, y, w + 1, h }, font_, empty ? placeholderColor_ : textColor_);
    if (editing_) {
        double caret = empty ? x : x + w;
        painter.fillRect({ caret + 1, y + 1, 2, h - 2 }, tintColor());
    }
}

} // namespace ui
