#include "TextBuffer.h"

#include "platform/os/Text.h"

#include <algorithm>

namespace ui {

void TextBuffer::setText(std::string text)
{
    text_ = os::sanitizeUtf8(text);
    selection_ = { length(), 0 };
}

std::size_t TextBuffer::length() const
{
    return os::utf16Length(text_);
}

void TextBuffer::setSelectedRange(TextRange r)
{
    std::size_t n = length();
    r.location = std::min(r.location, n);
    r.length = std::min(r.length, n - r.location);
    selection_ = r;
}

TextRange TextBuffer::rangeForDeleteBackward() const
{
    if (selection_.length > 0 || selection_.location == 0)
        return selection_;
    // The last cluster before the caret (an emoji or a combined character goes whole).
    std::string before = os::utf16Substring(text_, 0, selection_.location);
    std::size_t clusters = os::graphemeCount(before);
    std::string kept = os::graphemePrefix(before, clusters - 1);
    std::size_t start = os::utf16Length(kept);
    return { start, selection_.location - start };
}

void TextBuffer::apply(TextRange r, const std::string& replacement)
{
    std::size_t n = length();
    r.location = std::min(r.location, n);
    r.length = std::min(r.length, n - r.location);
    std::size_t from = os::utf8OffsetOfUtf16(text_, r.location);
    std::size_t to = os::utf8OffsetOfUtf16(text_, r.location + r.length);
    std::string clean = os::sanitizeUtf8(replacement);
    text_.replace(from, to - from, clean);
    selection_ = { r.location + os::utf16Length(clean), 0 };
}

} // namespace ui
