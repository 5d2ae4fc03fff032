/*
 * Runs a single-line text field: focus, typing, layout of its side views and drawing. Typed text
 * and backspaces go through replace, which asks the delegate, changes the buffer, then sends the
 * control event and the notification. Drawing, the caret and hit testing share lineLayout, so they
 * agree on where the line starts even when it is slid sideways. The editing flag, set and cleared
 * with the first responder state, decides which side views show, whether the composition and caret
 * are drawn, and whether long text slides or is truncated.
 */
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
#include <utility>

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
    // The focus and editing methods call sharedFromThis, so the field has to be owned by a
    // shared_ptr.
    return std::make_shared<TextField>(frame);
}

std::string TextField::debugState() const
{
    std::string s = View::debugState();
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    // Goes through displayText, so a secure field reports bullets here and not its real text.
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
    // Layout is needed as well as drawing, because the clear button depends on whether the text is
    // empty.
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
    // White is filled in only over a clear background, so a colour chosen earlier is kept. Going
    // back to another style leaves the white in place.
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
    // The old view leaves the hierarchy before its pointer is overwritten. The new one gets its
    // position and hidden state in layoutSubviews.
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
    // Without an environment there is no notification center to reach, so the post is dropped.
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
    // The right view and the clear button use the same edge, so a right view that is showing wins.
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
    // Holds the field alive through the callbacks below, since a delegate or action may release
    // its last other owner.
    auto keep = sharedFromThis();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    // The delegate is asked before the base class takes the focus, and a refusal from either
    // leaves the editing state untouched.
    if (!Control::becomeFirstResponder())
        return false;
    // Set before the callbacks, so a delegate or action that queries the field already sees it
    // editing.
    editing_ = true;
    if (clearsOnBegin_)
        buffer_.setText("");
    setNeedsLayout();
    setNeedsDisplay();
    // The delegate is held weakly and locked afresh for each call, because an earlier callback may
    // have destroyed or replaced it.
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
    // As on the way in, the flag changes only after both the delegate and the base class agree,
    // and before anyone is told.
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    post(kTextFieldTextDidEndEditingNotification);
    return true;
}

void TextField::touchesBegan(const TouchList& touches, const Event& event)
{
    Control::touchesBegan(touches, event);
    // True only when the field already had the focus as the press began. The press that gives the
    // focus therefore doesn't select; touchesEnded handles it.
    selectingByMouse_ = !touches.empty() && acceptsEditing();
    if (selectingByMouse_) {
        const Touch& touch = *touches.front();
        pressAtPoint(touch.locationIn(this), touch.tapCount, touch.shift);
    }
}

void TextField::touchesMoved(const TouchList& touches, const Event& event)
{
    Control::touchesMoved(touches, event);
    if (selectingByMouse_ && !touches.empty() && acceptsEditing())
        dragToPoint(touches.front()->locationIn(this));
}

void TextField::touchesEnded(const TouchList& touches, const Event& event)
{
    bool wasTracking = isEnabled() && !touches.empty();
    // Reads the flag and resets it in one step, so the next press starts fresh whichever way this
    // method returns.
    const bool wasSelecting = std::exchange(selectingByMouse_, false);
    Control::touchesEnded(touches, event);
    // A press while editing placed the caret or selected as it began.
    if (!wasTracking || wasSelecting || !isTouchInside())
        return;
    // The first tap gives the focus with the caret at the end.
    becomeFirstResponder();
}

// --- Editing

bool TextField::replace(TextRange range, const std::string& replacement)
{
    auto keep = sharedFromThis();
    // The delegate sees the range and replacement as passed in; clamping and UTF-8 clean-up happen
    // later, in apply.
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    buffer_.apply(range, replacement);
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    post(kTextFieldTextDidChangeNotification);
    return true;
}

bool TextField::acceptsEditing() const
{
    return isFirstResponder() && isEnabled();
}

void TextField::selectionDidChange()
{
    setNeedsDisplay();
}

std::string TextField::pastedText(const std::string& text) const
{
    // One line: line breaks become spaces, as a phone's field pastes them.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the first half of a CR LF pair so the pair gives one space: "a\r\nb" becomes "a
        // b". A lone CR becomes a space by itself.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += (text[i] == '\n' || text[i] == '\r') ? ' ' : text[i];
    }
    return out;
}

void TextField::insertText(const std::string& typed)
{
    const std::string text = typeableText(typed);
    // Each return key press ends the run of typed text before it.
    std::size_t start = 0;
    // For "ab\ncd" this inserts "ab", reports a return, then inserts "cd". The <= lets a text
    // ending in a line break make one last pass with an empty chunk, which ends the loop.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string chunk = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // The insert range is read again for each chunk, because the previous one moved the caret
        // and callbacks may have changed the selection.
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
    // An empty range means there is nothing before the caret, so the delegate isn't asked and no
    // change is reported.
    if (r.length > 0)
        replace(r, "");
}

void TextField::clear()
{
    auto keep = sharedFromThis();
    // The delegate is asked even when the field is empty; the change event and notification follow
    // only if there was text to remove.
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
    // Either action would hand the hidden text to the clipboard.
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

namespace {

std::string bullets(std::size_t count)
{
    std::string dots;
    for (; count > 0; --count)
        dots += "\xE2\x80\xA2";
    return dots;
}

} // namespace

std::string TextField::displayText() const
{
    if (!traits_.secureTextEntry)
        return text();
    // One bullet for each character as the user sees it, so an emoji of several code units shows
    // as one.
    return bullets(os::graphemeCount(text()));
}

double TextField::offsetOf(std::size_t position) const
{
    // The prefix is measured as bullets to match what is drawn. If an emoji takes two units and a
    // letter follows, position 3 is two bullets wide.
    if (traits_.secureTextEntry)
        return TextMetrics::width(bullets(os::graphemeCount(os::utf16Substring(text(), 0, position))), font_);
    // Measured on the composed text, so positions after the selection's start count the
    // composition's units too.
    return TextMetrics::width(os::utf16Substring(buffer_.composedText(), 0, position), font_);
}

TextField::Line TextField::lineLayout() const
{
    Line line;
    Rect r = textRect();
    line.height = TextMetrics::lineHeight(font_);
    line.y = r.y() + (r.height() - line.height) / 2;
    // A composition hides the placeholder even though the stored text is still empty.
    line.placeholder = text().empty() && buffer_.markedText().empty();
    if (line.placeholder)
        line.text = placeholder_;
    else if (traits_.secureTextEntry)
        line.text = displayText();
    else
        line.text = editing_ ? buffer_.composedText() : text();
    double full = TextMetrics::width(line.text, font_);
    // Text that fits, or isn't being edited, stays put: it is truncated if too wide, then aligned
    // by the width left after truncation.
    if (!editing_ || line.placeholder || full <= r.width()) {
        if (full > r.width())
            line.text = TextMetrics::truncateTail(line.text, font_, r.width());
        line.width = TextMetrics::width(line.text, font_);
        line.x = r.x();
        if (alignment_ == TextAlignment::Center)
            line.x += (r.width() - line.width) / 2;
        else if (alignment_ == TextAlignment::Right)
            line.x += r.width() - line.width;
        // With only a placeholder showing, the caret sits at the line's start and not after the
        // placeholder's words.
        line.caretX = line.placeholder ? 0 : (editing_ ? offsetOf(buffer_.composedCaret()) : line.width);
        return line;
    }
    // Wider than the field while editing: slid so the caret stays in sight,
    // the end of the text at the right edge when the caret is there.
    line.width = full;
    line.caretX = offsetOf(buffer_.composedCaret());
    // The 3 covers the caret's gap of 1 and its width of 2 in caretRect. In a rect 100 wide with
    // text 150 wide, a caret at 150 slides the line by 53 and ends at the right edge; a caret at
    // 40 gives a negative value, clamped to 0. The upper limit can't fall below 0, since this
    // point is reached only when the text is wider than the rect.
    double slide = std::clamp(line.caretX - r.width() + 3, 0.0, full - r.width() + 3);
    line.x = r.x() - slide;
    return line;
}

Rect TextField::caretRect() const
{
    Line line = lineLayout();
    return { line.x + line.caretX + 1, line.y + 1, 2, std::max(0.0, line.height - 2) };
}

std::size_t TextField::positionAtPoint(Point point) const
{
    Line line = lineLayout();
    // Placeholder words aren't part of the text, so a press on them maps to the start.
    if (line.placeholder)
        return 0;
    // Taken relative to the line's start, which includes the slide, so a press in slid text finds
    // the character under it.
    double x = point.x - line.x;
    auto bounds = os::graphemeBoundaries(buffer_.text());
    std::size_t best = 0;
    double bestDistance = -1;
    for (std::size_t b : bounds) {
        double d = std::fabs(offsetOf(b) - x);
        // A negative distance means no candidate yet. The strict comparison keeps the earlier
        // boundary on a tie. With offsets 0, 10 and 18, a press at 13 picks the one at 10.
        if (bestDistance < 0 || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

// --- Layout and drawing

Rect TextField::textRect() const
{
    Rect b = bounds();
    double left = borderStyle_ == TextBorderStyle::None ? 0 : kPadding;
    double right = left;
    // The side views' frames come from layoutSubviews, so this rect follows their last layout.
    if (leftView_ && shows(leftMode_))
        left = leftView_->frame().maxX();
    if (rightView_ && shows(rightMode_))
        right = b.width() - rightView_->frame().minX();
    else if (isClearButtonShown())
        right = kClearButtonSize + kPadding;
    // For a borderless field 200 wide with only the clear button showing, the right inset is 19 +
    // 7 = 26, leaving 174. The maximum stops side views wider than the field from giving a
    // negative width.
    return { left, 0, std::max(0.0, b.width() - left - right), b.height() };
}

Size TextField::sizeThatFits(Size) const
{
    // The proposed size is ignored: the width stays as it is and only the height is computed. A
    // line height of 20.3 gives 21, or 31 with a border.
    double h = std::ceil(TextMetrics::lineHeight(font_)) + (borderStyle_ == TextBorderStyle::None ? 0 : 10);
    return { bounds().width(), h };
}

void TextField::layoutSubviews()
{
    Rect b = bounds();
    if (leftView_) {
        // Visibility is applied here, which is why the mode setters and focus changes ask for
        // layout. The views keep their own size and are only moved to the edge and centred
        // vertically.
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
    // The button is created the first time it has to show; from then on it is only hidden or
    // shown.
    if (clearShown && !clearButton_) {
        clearButton_ = Button::create(ButtonType::Custom);
        clearButton_->setTitle("\xC3\x97"); // ×
        clearButton_->setTitleColor(Color::white());
        clearButton_->titleLabel().setFont(Font::systemFont(14));
        clearButton_->setBackgroundColor(Color::rgb(199, 199, 204));
        clearButton_->layer().cornerRadius = kClearButtonSize / 2;
        clearButton_->setAccessibilityIdentifier("clear");
        // The field owns the button, so the action holds the field weakly; a strong reference
        // would keep both alive in a cycle.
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
    Line line = lineLayout();
    // While editing, drawing goes on even with nothing to write, because the caret still has to
    // appear.
    if (line.text.empty() && !editing_)
        return;
    Rect r = textRect();
    painter.save();
    // The extra 3 leaves room for a caret after text that exactly fills the rect: it starts 1 past
    // the edge and is 2 wide.
    painter.clipRect({ r.x(), b.y(), r.width() + 3, b.height() });
    TextRange selected = buffer_.selectedRange();
    // Filled before the text so the glyphs are drawn over the highlight. A composition takes the
    // selection's place, so nothing is highlighted then.
    if (editing_ && selected.length > 0 && buffer_.markedText().empty() && !line.placeholder) {
        double from = offsetOf(selected.location), to = offsetOf(selected.end());
        painter.fillRect({ line.x + from, line.y, to - from, line.height }, Color::rgb(0, 122, 255, 0.25));
    }
    if (!line.text.empty())
        painter.drawText(line.text, { line.x, line.y, line.width + 1, line.height }, font_,
            line.placeholder ? placeholderColor_ : textColor_);
    // A secure field's line has only the stored text's bullets, so there is no composition in it
    // to underline.
    if (editing_ && !buffer_.markedText().empty() && !traits_.secureTextEntry) {
        // The composition is underlined where it stands in the text.
        double from = offsetOf(selected.location);
        double to = offsetOf(selected.location + os::utf16Length(buffer_.markedText()));
        painter.fillRect({ line.x + from, line.y + line.height - 1, to - from, 1 }, textColor_);
    }
    if (editing_ && selected.length == 0)
        painter.fillRect(caretRect(), tintColor());
    // Undoes the clip set above, matching the earlier save.
    painter.restore();
}

} // namespace ui
