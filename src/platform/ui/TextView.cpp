#include "TextView.h"

#include "Painter.h"
#include "TextMetrics.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"

#include <algorithm>
#include <cmath>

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
    if (os::Environment::exists())
        os::Environment::current().notificationCenter().post(name, this);
}

void TextView::updateContentSize()
{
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
    auto keep = sharedFromThis();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this))
        return false;
    if (!ScrollView::becomeFirstResponder())
        return false;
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

void TextView::touchesEnded(const TouchList& touches, const Event& event)
{
    ScrollView::touchesEnded(touches, event);
    becomeFirstResponder();
}

bool TextView::replace(TextRange range, const std::string& replacement)
{
    auto keep = sharedFromThis();
    if (auto d = textViewDelegate(); d && !d->shouldChangeTextInRange(*this, range, replacement))
        return false;
    buffer_.apply(range, replacement);
    updateContentSize();
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    post(kTextViewTextDidChangeNotification);
    return true;
}

void TextView::insertText(const std::string& text)
{
    if (!editable_ || text.empty())
        return;
    // Each line break goes to the delegate on its own, as the return key does.
    std::size_t start = 0;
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
    if (r.length > 0)
        replace(r, "");
}

Size TextView::sizeThatFits(Size size) const
{
    double width = (size.width > 0 ? size.width : bounds().width()) - textInset_.horizontal();
    std::string measured = text().empty() ? " " : text();
    Size s = TextMetrics::boundingSize(measured, font_, std::max(1.0, width));
    return { size.width > 0 ? size.width : bounds().width(), std::ceil(s.height) + textInset_.vertical() };
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (std::fabs(contentSize().width - bounds().width()) > 0.01)
        updateContentSize();
}

void TextView::draw(Painter& painter, const Rect&)
{
    double width = bounds().width() - textInset_.horizontal();
    TextLayout layout = TextMetrics::layout(text(), font_, std::max(1.0, width));
    double lineHeight = TextMetrics::lineHeight(font_);
    double y = textInset_.top;
    for (auto& line : layout.lines) {
        double x = textInset_.left;
        if (alignment_ == TextAlignment::Center)
            x += (width - line.width) / 2;
        else if (alignment_ == TextAlignment::Right)
            x += width - line.width;
        painter.drawText(line.text, { x, y, line.width + 1, lineHeight }, font_, textColor_);
        y += lineHeight;
    }
}

} // namespace ui
