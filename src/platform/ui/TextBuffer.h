#pragma once

#include <cstddef>
#include <string>

namespace ui {

// A range of UTF-16 code units, as text delegates receive it.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Caret moves of a desktop field: by a character (an emoji or a combined
// character is one), to the start or end of the line, or of the whole text.
enum class CaretMove { Left, Right, LineStart, LineEnd, TextStart, TextEnd };

// The editable text of a text field or text view with its selection, in
// UTF-16 positions. Edits are proposed as (range, replacement) so the owner
// can ask its delegate before `apply`. The selection has an anchor and a
// caret (the end that moves when it is extended); an input method's text
// being composed is kept apart and drawn at the caret until it is committed.
class TextBuffer {
public:
    const std::string& text() const { return text_; }
    // Replaces everything; the caret goes to the end.
    void setText(std::string text);
    std::size_t length() const;
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text, with the caret at its end.
    void setSelectedRange(TextRange range);
    std::string selectedText() const;
    // The moving end of the selection.
    std::size_t caret() const { return caretAtStart_ ? selection_.location : selection_.end(); }
    // Selects from `anchor` to `caret` (clamped, on character boundaries).
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, length()); }
    // Moves the caret; with `extend` the anchor stays and the selection grows or
    // shrinks; without it a selection collapses to the side moved to.
    void moveCaret(CaretMove move, bool extend);
    // The character boundary nearest to `position`, or the one before or after it.
    std::size_t snap(std::size_t position) const;
    std::size_t previousBoundary(std::size_t position) const;
    std::size_t nextBoundary(std::size_t position) const;

    // What typing `text` would replace (the selection).
    TextRange rangeForInsert() const { return selection_; }
    // What a backspace would remove: the selection, or the character cluster before the caret.
    TextRange rangeForDeleteBackward() const;
    // What the delete key would remove: the selection, or the cluster after the caret.
    TextRange rangeForDeleteForward() const;
    // Replaces `range` (clamped) and puts the caret after the new text.
    void apply(TextRange range, const std::string& replacement);

    // An input method's composition, shown in place of the selection with its
    // own cursor (UTF-16 units into `marked`); empty when none.
    const std::string& markedText() const { return marked_; }
    std::size_t markedCursor() const { return markedCursor_; }
    void setMarkedText(std::string marked, std::size_t cursor);
    // The text as drawn while composing: the composition stands in the selection.
    std::string composedText() const;
    // Where the caret is drawn in `composedText`, in UTF-16 units.
    std::size_t composedCaret() const;

private:
    std::string text_;
    TextRange selection_;
    bool caretAtStart_ = false;
    std::string marked_;
    std::size_t markedCursor_ = 0;
};

} // namespace ui
