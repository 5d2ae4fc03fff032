#pragma once

#include <cstddef>
#include <string>

namespace ui {

// A range of UTF-16 code units, as text delegates receive it.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The editable text of a text field or text view with its selection, in
// UTF-16 positions. Edits are proposed as (range, replacement) so the owner
// can ask its delegate before `apply`.
class TextBuffer {
public:
    const std::string& text() const { return text_; }
    // Replaces everything; the caret goes to the end.
    void setText(std::string text);
    std::size_t length() const;
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text.
    void setSelectedRange(TextRange range);

    // What typing `text` would replace (the selection).
    TextRange rangeForInsert() const { return selection_; }
    // What a backspace would remove: the selection, or the character cluster before the caret.
    TextRange rangeForDeleteBackward() const;
    // Replaces `range` (clamped) and puts the caret after the new text.
    void apply(TextRange range, const std::string& replacement);

private:
    std::string text_;
    TextRange selection_;
};

} // namespace ui
