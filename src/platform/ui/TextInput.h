#pragma once

#include "Geometry.h"
#include "TextBuffer.h"
#include "TextInputTraits.h"

#include <string>

namespace ui {

// Editing as a desktop field does it, shared by text fields and text views:
// a caret and a selection moved by the arrows, Home and End (with shift to
// select), a click that places the caret, select-all, copy, cut and paste
// through the general pasteboard, and an input method's composition shown
// at the caret. Every change of text goes through the input's own delegate
// with the range it really replaces, so filters and length limits hold.
class TextInput {
public:
    virtual ~TextInput() = default;

    // Whether the input takes keyboard editing now (it has the focus and is editable).
    virtual bool acceptsEditing() const = 0;
    virtual const TextInputTraits& inputTraits() const = 0;
    // Text typed or committed; replaces the selection and any composition.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    void deleteForward();

    TextRange selectedTextRange() const { return buffer().selectedRange(); }
    // The moving end of the selection.
    std::size_t caretPosition() const { return buffer().caret(); }
    void moveCaret(CaretMove move, bool extend);
    // Up and down: a line up or down in a text area; to the start or the end
    // of a one-line field.
    void moveCaretByLine(int lines, bool extend);
    void selectAll();
    // Copy and cut leave a secure input's text where it is (false).
    bool copy();
    bool cut();
    // Pastes the pasteboard's text over the selection (false when refused or empty).
    bool pasteFromPasteboard();
    // The input method's text being composed, with its cursor in UTF-16 units;
    // an empty text ends the composition without inserting anything.
    void setMarkedText(const std::string& text, std::size_t cursor);
    const std::string& markedText() const { return buffer().markedText(); }
    // Places the caret at a point of the input (its own coordinates), or moves
    // the selection's moving end there.
    void placeCaretAtPoint(Point point, bool extend);
    // The mouse in an input that edits, as in a desktop field: a press
    // places the caret (`extend`, Shift held: moves the selection's moving
    // end there), the second press of a double click selects the word under
    // it by the platform's word breaks, the third the line (all of a
    // one-line input); a drag then moves the selection's moving end along.
    void pressAtPoint(Point point, int clicks, bool extend);
    void dragToPoint(Point point);

    // Where the caret is drawn, in the input's coordinates (the input method's
    // candidate window is placed by it).
    virtual Rect caretRect() const = 0;
    // The text an input method may read around the caret: none for secure entry.
    std::string surroundingText() const;
    // What the input's keyboard can type of `text`: a number, decimal or
    // phone pad has only its own keys, so whatever else a desktop keyboard, an
    // input method or a paste brings is left out; a full-width form is its
    // ASCII key ("１３８" is "138"). Line breaks (the return key) stay; other
    // keyboards take everything.
    std::string typeableText(const std::string& text) const;
    // What the input shows while composing (the composition in the selection's place).
    std::string composedText() const { return buffer().composedText(); }

protected:
    virtual TextBuffer& buffer() = 0;
    virtual const TextBuffer& buffer() const = 0;
    // Asks the delegate, applies and tells observers; false when refused.
    virtual bool replaceText(TextRange range, const std::string& replacement) = 0;
    // The caret or the composition moved without the text changing.
    virtual void selectionDidChange() = 0;
    // The UTF-16 position nearest to a point of the input.
    virtual std::size_t positionAtPoint(Point point) const = 0;
    virtual bool isMultiline() const { return false; }
    // Whether an edit-menu action is offered (a date box offers none).
    virtual bool allowsAction(EditAction) const { return true; }
    // What paste puts in: a single-line input turns line breaks into spaces.
    virtual std::string pastedText(const std::string& text) const { return text; }
};

} // namespace ui
