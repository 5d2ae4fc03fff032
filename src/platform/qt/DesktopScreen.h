#pragma once

#include "platform/ui/WebViewEngine.h"

#include <cstddef>
#include <string>

class QPainter;

namespace qtbackend {

// The phone's screen on the desktop: paints every shown window back to
// front (the keyboard's panel with a focused input's picker is part of its
// window) and the status bar; and turns the mouse, the wheel and keys into
// touches, scrolling and text for the toolkit. Points are the toolkit's points.
namespace DesktopScreen {

// True once the app has shown a window (until then the desktop paints a placeholder).
bool hasContent();
// Paints the screen over white; `whiteAlready` leaves out the white fill
// where the picture is white before it (a fresh picture made white).
void paint(QPainter& painter, double width, double height, bool whiteAlready = false);
// Lays the windows out and shows each web page whole and uncovered in a
// window of its own (the others as pictures), before the screen paints.
void placeWebPages();
// Paints the screen at scale 2 into a PNG; false when it cannot be written.
bool renderToPng(const std::string& path, double width = 375, double height = 667, double scale = 2);

// A press with `shift` held extends the selection of the input it lands in.
void mouseDown(double x, double y, bool shift = false);
void mouseMove(double x, double y);
void mouseUp(double x, double y);
// Scrolls the scroll view under (x, y) by (dx, dy) points; over a picker,
// turns the column under the pointer a row for every 32 points. True when
// a web page took it, which draws itself when it has moved.
bool wheel(double x, double y, double dx, double dy);
// Text typed or committed by an input method; "\n" is the return key.
void insertText(const std::string& text);
void deleteBackward();

// The keys that do not type: tab and shift-tab move the focus between the
// window's text inputs; return and escape press a dialog's default and cancel
// buttons (return otherwise types "\n"; escape ends editing, and with nothing
// in editing closes a page presented over another as its back arrow would:
// the photo viewer, a page opened over the tabs); the arrows turn
// a picker shown in place of the keyboard (up and down) and choose its column
// (left and right), and otherwise move the caret of the focused input, as
// Home and End do (with `shift` they select); delete removes forward.
enum class Key { Tab, BackTab, Escape, Return, Up, Down, Left, Right, Home, End, Delete };
void pressKey(Key key, bool shift = false);

// A key pressed or released, and an input method's composition, for the
// web page that has the keyboard, which takes them whole as a browser does;
// false (nothing sent) when no web page has it or a dialog is in front.
bool webKey(const ui::WebViewEngine::Key& key);
bool webCompose(const std::string& commit, const std::string& preedit, std::size_t cursor);

// Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V (and Shift+Insert) in the focused input,
// through the general pasteboard (the system clipboard in the window).
enum class EditCommand { SelectAll, Copy, Cut, Paste };
void edit(EditCommand command);

// An input method's composition: shown at the caret of the focused input
// until it is committed (`insertText`) or emptied.
void setMarkedText(const std::string& text, std::size_t cursor);

// What an input method asks of the focused input, in screen points.
struct InputMethodState {
    bool enabled = false;
    double cursorX = 0, cursorY = 0, cursorWidth = 0, cursorHeight = 0;
    // Empty for secure entry, which also asks for no prediction and hidden text.
    std::string surroundingText;
    std::size_t cursorPosition = 0;
    std::size_t anchorPosition = 0;
    bool secure = false;
    bool digitsOnly = false;
};
InputMethodState inputMethodState();

// The text selected in the focused input, for the desktop's primary
// selection; empty when nothing is selected or the input is secure.
std::string selectedText();

} // namespace DesktopScreen

} // namespace qtbackend
