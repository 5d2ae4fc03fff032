/*
 * Holds a field's text as UTF-8 while counting positions in UTF-16 units, so an edit converts its
 * range to byte offsets before it touches the string. Caret moves and deletions find their targets
 * among the grapheme boundaries, recomputed from the text on each call. The selection is stored as
 * a start and a length, with a flag telling which end is the caret. Composed text stays outside
 * the stored text until setText or apply drops it.
 */
#include "TextBuffer.h"

#include "platform/os/Text.h"

#include <algorithm>

namespace ui {

void TextBuffer::setText(std::string text)
{
    text_ = os::sanitizeUtf8(text);
    // length() reads text_, so the new text must already be stored here.
    selection_ = { length(), 0 };
    caretAtStart_ = false;
    marked_.clear();
    markedCursor_ = 0;
}

std::size_t TextBuffer::length() const
{
    return os::utf16Length(text_);
}

void TextBuffer::setSelectedRange(TextRange r)
{
    std::size_t n = length();
    // The location is clamped first so that n - r.location can't wrap below zero. With 5 units,
    // {3, 10} becomes {3, 2}.
    r.location = std::min(r.location, n);
    r.length = std::min(r.length, n - r.location);
    selection_ = r;
    caretAtStart_ = false;
}

std::string TextBuffer::selectedText() const
{
    return os::utf16Substring(text_, selection_.location, selection_.length);
}

std::size_t TextBuffer::snap(std::size_t position) const
{
    auto bounds = os::graphemeBoundaries(text_);
    // Finds the first boundary at or after the position, then compares it with the one before; a
    // tie goes to the earlier. With boundaries 0, 2, 3, position 1 gives 0.
    auto it = std::lower_bound(bounds.begin(), bounds.end(), position);
    if (it == bounds.end())
        return bounds.back();
    if (*it == position || it == bounds.begin())
        return *it;
    std::size_t before = *(it - 1);
    return position - before <= *it - position ? before : *it;
}

std::size_t TextBuffer::previousBoundary(std::size_t position) const
{
    auto bounds = os::graphemeBoundaries(text_);
    auto it = std::lower_bound(bounds.begin(), bounds.end(), position);
    return it == bounds.begin() ? 0 : *(it - 1);
}

std::size_t TextBuffer::nextBoundary(std::size_t position) const
{
    auto bounds = os::graphemeBoundaries(text_);
    // upper_bound skips a boundary equal to the position, so the result moves on unless it is
    // already the last one.
    auto it = std::upper_bound(bounds.begin(), bounds.end(), position);
    return it == bounds.end() ? bounds.back() : *it;
}

void TextBuffer::select(std::size_t anchor, std::size_t caret)
{
    anchor = snap(anchor);
    caret = snap(caret);
    selection_ = { std::min(anchor, caret), anchor > caret ? anchor - caret : caret - anchor };
    caretAtStart_ = caret < anchor;
}

void TextBuffer::moveCaret(CaretMove move, bool extend)
{
    const std::size_t at = caret();
    const std::size_t anchor = caretAtStart_ ? selection_.end() : selection_.location;
    // Decoded to UTF-16 so that caret positions index it directly when looking for line breaks.
    const std::u16string units = os::toUtf16(text_);
    std::size_t to = at;
    switch (move) {
    case CaretMove::Left:
        to = (!extend && selection_.length > 0) ? selection_.location : previousBoundary(at);
        break;
    case CaretMove::Right:
        to = (!extend && selection_.length > 0) ? selection_.end() : nextBoundary(at);
        break;
    case CaretMove::LineStart: {
        std::size_t p = std::min(at, units.size());
        while (p > 0 && units[p - 1] != u'\n')
            --p;
        to = p;
        break;
    }
    case CaretMove::LineEnd: {
        std::size_t p = std::min(at, units.size());
        while (p < units.size() && units[p] != u'\n')
            ++p;
        to = p;
        break;
    }
    case CaretMove::TextStart:
        to = 0;
        break;
    case CaretMove::TextEnd:
        to = units.size();
        break;
    }
    // Passing the target as both ends leaves an empty selection, which is how a plain move
    // collapses it.
    select(extend ? anchor : to, to);
}

TextRange TextBuffer::rangeForDeleteBackward() const
{
    if (selection_.length > 0 || selection_.location == 0)
        return selection_;
    // The cluster before the caret (an emoji or a combined character goes whole).
    std::size_t start = previousBoundary(selection_.location);
    return { start, selection_.location - start };
}

TextRange TextBuffer::rangeForDeleteForward() const
{
    if (selection_.length > 0)
        return selection_;
    std::size_t end = nextBoundary(selection_.location);
    return { selection_.location, end - selection_.location };
}

void TextBuffer::apply(TextRange r, const std::string& replacement)
{
    std::size_t n = length();
    r.location = std::min(r.location, n);
    r.length = std::min(r.length, n - r.location);
    // Both offsets are taken from the old text, before the replacement shifts the bytes. In "a😀b"
    // the range {1, 2} covers bytes 1 to 5.
    std::size_t from = os::utf8OffsetOfUtf16(text_, r.location);
    std::size_t to = os::utf8OffsetOfUtf16(text_, r.location + r.length);
    std::string clean = os::sanitizeUtf8(replacement);
    text_.replace(from, to - from, clean);
    selection_ = { r.location + os::utf16Length(clean), 0 };
    caretAtStart_ = false;
    marked_.clear();
    markedCursor_ = 0;
}

void TextBuffer::setMarkedText(std::string marked, std::size_t cursor)
{
    marked_ = os::sanitizeUtf8(marked);
    markedCursor_ = std::min(cursor, os::utf16Length(marked_));
}

std::string TextBuffer::composedText() const
{
    if (marked_.empty())
        return text_;
    // With "abcd", selection {1, 2} and composition "XY", this gives "aXYd"; a marked cursor of 1
    // puts the composed caret at 2.
    return os::utf16Substring(text_, 0, selection_.location) + marked_ + os::utf16Substring(text_, selection_.end());
}

std::size_t TextBuffer::composedCaret() const
{
    return marked_.empty() ? caret() : selection_.location + markedCursor_;
}

} // namespace ui
