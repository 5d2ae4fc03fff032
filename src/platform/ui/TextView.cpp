/*
 * Implements a scrolling multi-line text input on top of a TextBuffer. Typing and deleting pass
 * through replace, which asks the delegate, changes the buffer, refreshes the content size and
 * then reports the change. Drawing, caret placement and hit testing all work from lines(), which
 * lays the shown text out anew and ties each line to its UTF-16 positions. Touches scroll a view
 * that is not editable; in an editable one they bring focus first and select text once it is
 * editing. While editing, the shown text includes the input method's composition.
 */
#include "TextView.h"

#include "Painter.h"
#include "TextMetrics.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

TextView::TextView()
{
    setBackgroundColor(Color::white());
}

TextView::TextView(const Rect& frame)
    : TextView()
{
    setFrame(frame);
}

std::shared_ptr<TextView> TextView::create(const Rect& frame)
{
    return std::make_shared<TextView>(frame);
}

std::string TextView::debugState() const
{
    std::string s = ScrollView::debugState();
    s += " text=\"" + text() + "\"";
    if (editing_)
        s += " editing";
    return s;
}

void TextView::setTextViewDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    textDelegate_ = delegate;
    setDelegate(delegate);
}

// Text set here skips the delegate's question, its change call and the notification, all of which
// belong to replace.
void TextView::setText(std::string text)
{
    buffer_.setText(std::move(text));
    updateContentSize();
}

void TextView::setFont(const Font& font)
{
    font_ = font;
    updateContentSize();
}

void TextView::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment a)
{
    alignment_ = a;
    setNeedsDisplay();
}

void TextView::setEditable(bool on)
{
    editable_ = on;
    if (!on && isFirstResponder())
        resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    textInset_ = inset;
    updateContentSize();
}

void TextView::setSelectedRange(TextRange range)
{
    buffer_.setSelectedRange(range);
    if (auto d = textViewDelegate())
        d->textViewDidChangeSelection(*this);
}

void TextView::post(const char* name)
{
    // Without an environment there is no notification center, and the notification is dropped.
    if (os::Environment::exists())
        os::Environment::current().notificationCenter().post(name, this);
}

void TextView::updateContentSize()
{
    // The content is as wide as the view, so only its height grows with the text. layoutSubviews
    // relies on this to notice a new width.
    Size s = sizeThatFits(bounds().size);
    setContentSize({ bounds().width(), s.height });
    setNeedsDisplay();
}

bool TextView::canBecomeFirstResponder() const
{
    return editable_ && isUserInteractionEnabled();
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds the view until the end of the call, because a delegate or observer may release it. The
    // delegate is fetched anew for each callback, as an earlier one may have replaced it.
    auto keep = sharedFromThis();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this))
        return false;
    if (!ScrollView::becomeFirstResponder())
        return false;
    // Set before the delegate and observers are told, so that they find the view already editing.
    editing_ = true;
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidBeginEditing(*this);
    post(kTextViewTextDidBeginEditingNotification);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = sharedFromThis();
    // The delegate can refuse, and then neither the focus nor editing_ has changed.
    if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this))
        return false;
    if (!ScrollView::resignFirstResponder())
        return false;
    editing_ = false;
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidEndEditing(*this);
    post(kTextViewTextDidEndEditingNotification);
    return true;
}

void TextView::touchesBegan(const TouchList& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesBegan(touches, event);
    // A press while editing places the caret or selects where it lands.
    selectingByMouse_ = !touches.empty() && acceptsEditing();
    // A press that arrives before the view is editing leaves the flag off, and touchesEnded then
    // takes the focus instead.
    if (selectingByMouse_) {
        const Touch& touch = *touches.front();
        pressAtPoint(touch.locationIn(this), touch.tapCount, touch.shift);
    }
}

void TextView::touchesMoved(const TouchList& touches, const Event& event)
{
    if (!editable_)
        ScrollView::touchesMoved(touches, event);
    // acceptsEditing is asked again because editing can end between the press and the drag.
    if (selectingByMouse_ && !touches.empty() && acceptsEditing())
        dragToPoint(touches.front()->locationIn(this));
}

void TextView::touchesCancelled(const TouchList& touches, const Event& event)
{
    // A cancelled touch ends the mouse selection and, unlike a finished one, does not ask for the
    // focus.
    selectingByMouse_ = false;
    if (!editable_)
        ScrollView::touchesCancelled(touches, event);
}

void TextView::touchesEnded(const TouchList& touches, const Event& event)
{
    // The flag is cleared before anything else runs, and its old value decides the focus: a touch
    // that was selecting text does not ask for it again.
    const bool wasSelecting = std::exchange(selectingByMouse_, false);
    if (!editable_)
        ScrollView::touchesEnded(touches, event);
    if (!wasSelecting)
        becomeFirstResponder();
}

void TextView::selectionDidChange()
{
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidChangeSelection(*this);
}

// TextMetrics returns lines without positions, so each line's text is searched for in the whole
// text from where the previous line ended. The starts and lengths found count UTF-16 units of the
// composed text while editing.
std::vector<TextView::Line> TextView::lines() const
{
    // At least 1, because the layout takes a width of 0 or less to mean no wrapping.
    const double width = std::max(1.0, bounds().width() - textInset_.horizontal());
    const std::string shown = editing_ ? buffer_.composedText() : text();
    TextLayout layout = TextMetrics::layout(shown, font_, width);
    const std::u16string units = os::toUtf16(shown);
    const double lineHeight = TextMetrics::lineHeight(font_);
    std::vector<Line> out;
    std::size_t at = 0;
    double y = textInset_.top;
    for (auto& laid : layout.lines) {
        Line line;
        line.text = laid.text;
        line.width = laid.width;
        std::u16string piece = os::toUtf16(laid.text);
        // A line's text stands at or after the end of the line before (breaks
        // may drop a space or a line break between them).
        std::size_t found = piece.empty() ? std::u16string::npos : units.find(piece, at);
        // In "ab\n\ncd" the first line ends at 2. The empty line finds a break there and starts at
        // 3, and the search for "cd" from 3 finds it at 4.
        if (found == std::u16string::npos) {
            // An empty line stands after the line break that ends the line before.
            line.start = std::min(out.empty() || at >= units.size() || units[at] != u'\n' ? at : at + 1, units.size());
            line.length = 0;
        } else {
            line.start = found;
            line.length = piece.size();
        }
        at = line.start + line.length;
        line.x = textInset_.left;
        if (alignment_ == TextAlignment::Center)
            line.x += (width - line.width) / 2;
        else if (alignment_ == TextAlignment::Right)
            line.x += width - line.width;
        line.y = y;
        y += lineHeight;
        out.push_back(std::move(line));
    }
    // An empty text has no laid-out lines. One empty line is added so that the caret has a place
    // and callers can use front() without a check.
    if (out.empty()) {
        Line line;
        line.x = textInset_.left;
        line.y = textInset_.top;
        out.push_back(line);
    }
    return out;
}

Point TextView::pointOf(std::size_t position) const
{
    auto laid = lines();
    const std::string shown = editing_ ? buffer_.composedText() : text();
    // Takes the last line that starts at or before the position, so a position where one line ends
    // and the next begins belongs to the next.
    const Line* in = &laid.front();
    for (auto& line : laid) {
        if (line.start > position)
            break;
        in = &line;
    }
    // After a line break the caret stands at the start of the next line.
    const std::u16string units = os::toUtf16(shown);
    if (position > 0 && position <= units.size() && units[position - 1] == u'\n' && in->start < position
        && &laid.back() == in) {
        return { textInset_.left, in->y + TextMetrics::lineHeight(font_) };
    }
    // Held to the line's length, so a position on the line break itself is placed at the end of
    // the visible text.
    std::size_t within = position > in->start ? std::min(position - in->start, in->length) : 0;
    return { in->x + TextMetrics::width(os::fromUtf16(os::toUtf16(in->text).substr(0, within)), font_), in->y };
}

Rect TextView::caretRect() const
{
    Point p = pointOf(buffer_.composedCaret());
    // The caret leaves 1 point free above and below. TextInput::moveCaretByLine adds those 2
    // points back to get from line to line, so both have to change together.
    return { p.x, p.y + 1, 2, std::max(0.0, TextMetrics::lineHeight(font_) - 2) };
}

std::size_t TextView::positionAtPoint(Point point) const
{
    auto laid = lines();
    // A point above the text falls to the first line and one below it to the last.
    const Line* in = &laid.front();
    for (auto& line : laid) {
        if (line.y > point.y)
            break;
        in = &line;
    }
    std::size_t best = in->start;
    double bestDistance = -1;
    const std::u16string piece = os::toUtf16(in->text);
    // Only grapheme boundaries are tried, so the caret does not land inside a composed character.
    // With boundaries at 0, 10 and 20, a point at 14 is 4 away from the second and takes it; a tie
    // keeps the earlier one.
    for (std::size_t b : os::graphemeBoundaries(in->text)) {
        double x = in->x + TextMetrics::width(os::fromUtf16(piece.substr(0, b)), font_);
        double d = std::fabs(x - point.x);
        if (bestDistance < 0 || d < bestDistance) {
            best = in->start + b;
            bestDistance = d;
        }
    }
    return best;
}

bool TextView::replace(TextRange range, const std::string& replacement)
{
    auto keep = sharedFromThis();
    if (auto d = textViewDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    // The buffer and the content size are both updated before the delegate hears of the change, so
    // it reads the new text with its new size.
    buffer_.apply(range, replacement);
    updateContentSize();
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    post(kTextViewTextDidChangeNotification);
    return true;
}

void TextView::insertText(const std::string& typed)
{
    const std::string text = typeableText(typed);
    if (!editable_ || text.empty())
        return;
    // Each line break goes to the delegate on its own, as the return key does.
    std::size_t start = 0;
    // "ab\ncd" goes out as "ab", "\n" and "cd". The insert range is asked for again each time
    // because the piece before has moved the caret, and a refused piece does not stop the ones
    // after it.
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == start) {
            replace(buffer_.rangeForInsert(), "\n");
            ++start;
            continue;
        }
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        replace(buffer_.rangeForInsert(), text.substr(start, end - start));
        start = end;
    }
}

void TextView::deleteBackward()
{
    if (!editable_)
        return;
    TextRange r = buffer_.rangeForDeleteBackward();
    // With nothing to delete the delegate is not asked.
    if (r.length > 0)
        replace(r, "");
}

Size TextView::sizeThatFits(Size size) const
{
    double width = (size.width > 0 ? size.width : bounds().width()) - textInset_.horizontal();
    // An empty text would measure no lines, so a space stands in for it and gives the height of
    // one line.
    std::string measured = text().empty() ? " " : text();
    Size s = TextMetrics::boundingSize(measured, font_, std::max(1.0, width));
    return { size.width > 0 ? size.width : bounds().width(), std::ceil(s.height) + textInset_.vertical() };
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // Wrapping depends on the width alone, so the text is measured again only when that changed.
    // updateContentSize makes the two widths equal, which keeps the next pass from measuring
    // again.
    if (std::fabs(contentSize().width - bounds().width()) > 0.01)
        updateContentSize();
}

void TextView::draw(Painter& painter, const Rect&)
{
    const double lineHeight = TextMetrics::lineHeight(font_);
    const TextRange selected = buffer_.selectedRange();
    const bool composing = !buffer_.markedText().empty();
    auto laid = lines();
    // Painted before the text so that the shading lies beneath it. Skipped while composing, when
    // the laid-out lines hold the composition in the selection's place.
    if (editing_ && selected.length > 0 && !composing) {
        for (auto& line : laid) {
            std::size_t from = std::max(selected.location, line.start);
            std::size_t to = std::min(selected.end(), line.start + line.length);
            if (from >= to)
                continue;
            double x0 = pointOf(from).x, x1 = pointOf(to).x;
            painter.fillRect({ x0, line.y, x1 - x0, lineHeight }, Color::rgb(0, 122, 255, 0.25));
        }
    }
    for (auto& line : laid) {
        if (!line.text.empty())
            painter.drawText(line.text, { line.x, line.y, line.width + 1, lineHeight }, font_, textColor_);
    }
    if (!editing_)
        return;
    if (composing) {
        // The composition is underlined where it stands in the text.
        Point from = pointOf(selected.location);
        // The composition starts where the selection does and runs for its length in UTF-16 units,
        // the unit pointOf counts in.
        Point to = pointOf(selected.location + os::utf16Length(buffer_.markedText()));
        if (from.y == to.y)
            painter.fillRect({ from.x, from.y + lineHeight - 1, to.x - from.x, 1 }, textColor_);
    }
    // A selection hides the caret, except while composing, when the caret shows the position
    // inside the composition.
    if (selected.length == 0 || composing)
        painter.fillRect(caretRect(), tintColor());
}

} // namespace ui
