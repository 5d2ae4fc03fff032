/*
 * Carries out caret moves, selection, clipboard and composition commands on the TextBuffer that a
 * concrete input supplies. Edits to committed text are worked out as a range and handed to
 * replaceText, which may refuse them; selection and composition changes go straight to the buffer
 * and are followed by selectionDidChange. Caret moves and mouse selection do nothing while marked
 * text exists. Pasted text also passes typeableText, which holds it to what a pad keyboard could
 * type.
 */
#include "TextInput.h"

#include "Pasteboard.h"

#include "platform/os/Environment.h"
#include "platform/os/Text.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace ui {

namespace {

// The keys of a pad besides its digits; nullptr for a full keyboard.
const char* padSymbols(KeyboardType type)
{
    switch (type) {
    case KeyboardType::NumberPad:
        return "";
    case KeyboardType::DecimalPad:
        return ".";
    case KeyboardType::PhonePad:
        // With the dialler's pause (",") and wait (";") that part an extension.
        return "+*#,;";
    default:
        return nullptr;
    }
}

// The text with full-width forms (an input method's "１３８", "＋") as the
// ASCII characters they are; other characters as they are.
std::string asciiForms(const std::string& text)
{
    // A full-width form is a single UTF-16 unit and surrogates lie outside the range, so units can
    // be changed one at a time. For "１", 0xFF11 - 0xFEE0 is 0x31, the code of "1".
    std::u16string units = os::toUtf16(text);
    for (char16_t& unit : units)
        if (unit >= 0xFF01 && unit <= 0xFF5E)
            unit = char16_t(unit - 0xFEE0);
    return os::fromUtf16(units);
}

} // namespace

std::string TextInput::typeableText(const std::string& text) const
{
    const char* symbols = padSymbols(inputTraits().keyboardType);
    if (!symbols)
        return text;
    std::string out;
    out.reserve(text.size());
    // strchr also matches the terminating NUL, so without its own test a NUL byte in the text
    // would pass as a pad symbol.
    for (char c : asciiForms(text)) {
        // Bytes of other characters are never ASCII, so none is let through alone.
        if ((c >= '0' && c <= '9') || c == '\n' || (c != '\0' && std::strchr(symbols, c)))
            out += c;
    }
    return out;
}

void TextInput::deleteForward()
{
    if (!acceptsEditing())
        return;
    TextRange r = buffer().rangeForDeleteForward();
    if (r.length > 0)
        replaceText(r, "");
}

void TextInput::moveCaret(CaretMove move, bool extend)
{
    if (!markedText().empty())
        return;
    buffer().moveCaret(move, extend);
    selectionDidChange();
}

void TextInput::moveCaretByLine(int lines, bool extend)
{
    if (!markedText().empty() || lines == 0)
        return;
    if (!isMultiline()) {
        moveCaret(lines < 0 ? CaretMove::TextStart : CaretMove::TextEnd, extend);
        return;
    }
    Rect caret = caretRect();
    // The step adds back the 2 points by which TextView::caretRect is shorter than its line: with
    // lines of 20 the caret is 18 high and the point moves by 20.
    std::size_t to = positionAtPoint({ caret.x(), caret.midY() + lines * (caret.height() + 2) });
    const TextBuffer& b = buffer();
    // The anchor is the end of the selection that is not the caret. With 3 to 7 selected and the
    // caret at 3 it is 7, so extending to 5 selects from 7 back to 5.
    std::size_t anchor = b.caret() == b.selectedRange().location ? b.selectedRange().end() : b.selectedRange().location;
    buffer().select(extend ? anchor : to, to);
    selectionDidChange();
}

void TextInput::selectAll()
{
    if (!allowsAction(EditAction::SelectAll))
        return;
    buffer().selectAll();
    selectionDidChange();
}

bool TextInput::copy()
{
    TextRange r = buffer().selectedRange();
    if (inputTraits().secureTextEntry || r.length == 0 || !allowsAction(EditAction::Copy) || !os::Environment::exists())
        return false;
    Pasteboard::generalPasteboard()->setString(buffer().selectedText());
    return true;
}

bool TextInput::cut()
{
    // copy() is tested last, so a refused cut leaves the pasteboard alone and nothing is deleted
    // unless the copy succeeded.
    if (!acceptsEditing() || !allowsAction(EditAction::Cut) || !copy())
        return false;
    return replaceText(buffer().selectedRange(), "");
}

bool TextInput::pasteFromPasteboard()
{
    if (!acceptsEditing() || !allowsAction(EditAction::Paste) || !os::Environment::exists())
        return false;
    // pastedText runs first because typeableText lets line breaks through: in a one-line number
    // field "12\n34" becomes "12 34" and then "1234". The other order would leave a space.
    std::string text = typeableText(pastedText(Pasteboard::generalPasteboard()->string()));
    if (text.empty())
        return false;
    return replaceText(buffer().selectedRange(), text);
}

void TextInput::setMarkedText(const std::string& text, std::size_t cursor)
{
    if (!acceptsEditing())
        return;
    // A pad composes nothing: what it can type is committed as typed.
    if (!text.empty() && padSymbols(inputTraits().keyboardType))
        return;
    buffer().setMarkedText(text, cursor);
    selectionDidChange();
}

void TextInput::placeCaretAtPoint(Point point, bool extend)
{
    if (!markedText().empty())
        return;
    std::size_t to = positionAtPoint(point);
    const TextBuffer& b = buffer();
    std::size_t anchor = b.caret() == b.selectedRange().location ? b.selectedRange().end() : b.selectedRange().location;
    buffer().select(extend ? anchor : to, to);
    selectionDidChange();
}

void TextInput::pressAtPoint(Point point, int clicks, bool extend)
{
    if (!markedText().empty())
        return;
    if (clicks <= 1 || extend) {
        placeCaretAtPoint(point, extend);
        return;
    }
    const std::size_t at = positionAtPoint(point);
    const TextBuffer& b = buffer();
    std::size_t start = 0, end = b.length();
    if (clicks == 2) {
        std::tie(start, end) = os::wordRangeAt(b.text(), at);
    } else if (isMultiline()) {
        // The line between line breaks, its break left out.
        const std::u16string units = os::toUtf16(b.text());
        const std::size_t from = std::min(at, units.size());
        // The search starts one unit before the position, so a break right at it ends this line.
        // In "ab\ncd", position 2 gives 0 to 2 and position 4 gives 3 to 5.
        start = units.find_last_of(u'\n', from == 0 ? std::u16string::npos : from - 1);
        start = from == 0 || start == std::u16string::npos ? 0 : start + 1;
        const std::size_t after = units.find(u'\n', from);
        end = after == std::u16string::npos ? units.size() : after;
    }
    buffer().select(start, end);
    selectionDidChange();
}

void TextInput::dragToPoint(Point point)
{
    placeCaretAtPoint(point, true);
}

std::string TextInput::surroundingText() const
{
    return inputTraits().secureTextEntry ? std::string() : buffer().text();
}

} // namespace ui
