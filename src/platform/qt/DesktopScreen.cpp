/*
 * Joins the desktop window to the toolkit: painting walks the application's windows into a
 * QPainter, and pointer, wheel, key and input-method events go to the front window or the first
 * responder. A press opens a touch kept per environment, and the moves and release after it act on
 * that touch. Keys and text look up their target on each call by casting the current first
 * responder, so no focused view is remembered between calls. Native inputs and web pages take
 * separate paths: webKey and webCompose serve pages, pressKey's caret moves, edit and
 * setMarkedText serve native inputs.
 */
#include "DesktopScreen.h"

#include "QtPainter.h"
#include "QtWebEngine.h"
#include "ScaledPictures.h"

#include "platform/os/Environment.h"
#include "platform/os/Text.h"
#include "platform/ui/AppBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace qtbackend::DesktopScreen {

namespace {

// The mouse's touch in progress (one per environment).
struct MouseState {
    // Made at the first press and kept; each press points it at the window then in front.
    std::unique_ptr<ui::TouchDispatcher> dispatcher;
    // Id of the open touch, or -1 when no button is down; moves and releases are dropped while it
    // is -1.
    int touch = -1;
};

MouseState& mouse()
{
    return *os::Environment::current().singleton<MouseState>();
}

// Goes over whatever the windows have painted, so it must be drawn after them.
void paintStatusBar(ui::Painter& p, double width)
{
    auto& app = ui::Application::shared();
    if (app.isStatusBarHidden())
        return;
    ui::Color ink = app.statusBarStyle() == ui::StatusBarStyle::LightContent ? ui::Color::white() : ui::Color::black();
    ui::Font font = ui::Font::boldSystemFont(12);
    const std::string time = "9:41";
    // The 30-point box is centred: at width 375 it runs from 172.5 to 202.5.
    p.drawText(time, { width / 2 - 15, 3, 30, 14 }, font, ink);
    p.fillRoundedRect({ width - 32, 6, 22, 9 }, 2, ink);
}

// Climbs from the hit view to the nearest scroll view that may scroll. One with scrolling disabled
// is passed over, so a scroll view around it can still take the wheel; a null hit gives nullptr.
ui::ScrollView* scrollViewAt(ui::View* hit)
{
    for (ui::View* v = hit; v; v = v->superview()) {
        auto* s = dynamic_cast<ui::ScrollView*>(v);
        if (s && s->isScrollEnabled())
            return s;
    }
    return nullptr;
}

// Wheel movement not yet a whole row, kept for the next event.
struct WheelRemainder {
    double points = 0;
};

// `at` is in the picker's own coordinates, as the component rects are.
void turnPicker(ui::PickerView& picker, ui::Point at, double dy)
{
    constexpr double kPointsPerRow = 32;
    auto& rest = *os::Environment::current().singleton<WheelRemainder>();
    rest.points += dy;
    // The cast truncates towards zero, so both directions behave alike: 50 points turn one row and
    // keep 18, and 20 more make 38, another row with 6 kept. -50 turns one row back and keeps -18.
    int rows = int(rest.points / kPointsPerRow);
    rest.points -= rows * kPointsPerRow;
    int column = -1;
    for (int c = 0; c < picker.numberOfComponents(); ++c) {
        ui::Rect r = picker.rectForComponent(c);
        // The right edge is excluded, so a point on the border of two columns belongs to the right
        // one. Outside all columns the index stays -1 and nothing turns.
        if (at.x >= r.minX() && at.x < r.maxX())
            column = c;
    }
    if (rows != 0 && column >= 0)
        picker.turnComponent(column, rows);
}

} // namespace

// The environment is tested first, so the shared application is not asked for when there is none.
bool hasContent()
{
    return os::Environment::exists() && !ui::Application::shared().windows().empty();
}

void paint(QPainter& qp, double width, double height, bool whiteAlready)
{
    QtPainter p(qp);
    // The scaled pictures belong to the environment and outlive this paint; the painter gets a
    // bare pointer to them.
    p.setScaledPictures(os::Environment::current().singleton<ScaledPictures>().get());
    const auto& windows = ui::Application::shared().windows();
    // All windows are laid out before the covering test below, so that test and the painting see
    // the same geometry.
    for (auto& window : windows)
        window->layoutIfNeeded();
    // Under a window that paints all that is painted now, the screen shows
    // nothing else.
    std::size_t first = 0;
    bool covered = false;
    if (auto visible = p.clipBounds()) {
        // Searches from the front, so the frontmost covering window wins. With three windows and
        // the middle one covering, painting starts at index 1 and window 0 is skipped. Without
        // clip bounds the search does not run and all windows are painted.
        for (std::size_t i = windows.size(); i-- > 0;) {
            if (ui::ViewRenderer::coversWhole(*windows[i], *visible)) {
                first = i;
                covered = true;
                break;
            }
        }
    }
    // A covering window paints over the whole visible area, so a white fill under it would be
    // wasted.
    if (!whiteAlready && !covered)
        p.fillRect({ 0, 0, width, height }, ui::Color::white());
    for (std::size_t i = first; i < windows.size(); ++i)
        ui::ViewRenderer::paint(*windows[i], p);
    paintStatusBar(p, width);
}

// Layout comes first so that the pages are placed by the windows' current geometry.
void placeWebPages()
{
    if (!hasContent())
        return;
    for (auto& window : ui::Application::shared().windows())
        window->layoutIfNeeded();
    ui::WebView::placeEnginePages();
}

bool renderToPng(const std::string& path, double width, double height, double scale)
{
    // Lives until the function returns, through both the painting and the saving.
    const WebPageCapture capture;
    // Pixel sizes are points times scale, cut to whole numbers: 375 by 667 at scale 2 gives 750 by
    // 1334.
    QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in points. Without it, a picture at scale 2 would be drawn into the
    // top left quarter only.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, as a QPainter must be
        // finished with its device first.
        QPainter qp(&image);
        qp.setRenderHint(QPainter::Antialiasing);
        qp.setRenderHint(QPainter::TextAntialiasing);
        paint(qp, width, height, true);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

void mouseDown(double x, double y, bool shift)
{
    auto front = ui::Application::shared().frontWindow();
    if (!front)
        return;
    auto& m = mouse();
    if (!m.dispatcher)
        m.dispatcher = std::make_unique<ui::TouchDispatcher>(front);
    // The front window may have changed since the last press, so the root is set again each time.
    m.dispatcher->setRoot(front);
    // A touch is still open here when its release never arrived; it is cancelled so that two do
    // not run at once.
    if (m.touch >= 0)
        m.dispatcher->touchCancel(m.touch);
    m.touch = m.dispatcher->touchDown({ x, y }, shift);
}

void mouseMove(double x, double y)
{
    auto& m = mouse();
    if (m.dispatcher && m.touch >= 0)
        m.dispatcher->touchMove(m.touch, { x, y });
}

void mouseUp(double x, double y)
{
    auto& m = mouse();
    if (m.dispatcher && m.touch >= 0)
        m.dispatcher->touchUp(m.touch, { x, y });
    // Cleared so that later moves count as hovering and the next press has nothing to cancel.
    m.touch = -1;
}

// Tries a picker, then a web page, then a scroll view, each searched upwards from the hit view.
// True is returned only when a page took the movement; turning a picker or moving a scroll view
// returns false.
bool wheel(double x, double y, double dx, double dy)
{
    auto front = ui::Application::shared().frontWindow();
    if (!front)
        return false;
    ui::View* hit = front->hitTest({ x, y });
    // A picker's column turns a row for each notch.
    for (ui::View* v = hit; v; v = v->superview()) {
        if (auto* picker = dynamic_cast<ui::PickerView*>(v)) {
            turnPicker(*picker, picker->convertPointFrom({ x, y }, nullptr), dy);
            return false;
        }
    }
    // A web page scrolls itself.
    for (ui::View* v = hit; v; v = v->superview()) {
        if (auto* web = dynamic_cast<ui::WebView*>(v)) {
            if (web->scrollPage(web->convertPointFrom({ x, y }, nullptr), dx, dy))
                return true;
            // The nearest page did not take the movement, so pages further out are not asked and
            // the search for a scroll view follows.
            break;
        }
    }
    auto* scroll = scrollViewAt(hit);
    if (!scroll)
        return false;
    const ui::Point lo = scroll->minimumContentOffset(), hi = scroll->maximumContentOffset();
    const ui::Point o = scroll->contentOffset();
    // The offset stops at the limits: at 480 with a maximum of 500, a movement of 50 ends at 500.
    // std::clamp requires the minimum not to exceed the maximum on either axis.
    scroll->setContentOffset({ std::clamp(o.x + dx, lo.x, hi.x), std::clamp(o.y + dy, lo.y, hi.y) });
    return false;
}

namespace {

// Null when nothing has the focus, or when what has it is not a text input.
ui::TextInput* focusedInput()
{
    return dynamic_cast<ui::TextInput*>(ui::Responder::currentFirstResponder());
}

// Presses a bar's button as a tap would; false when there is none to press.
bool pressBarButton(ui::View* view)
{
    // The cast also turns a null view or a view that is not a control into false, so callers can
    // pass what the bar gives them.
    auto* button = dynamic_cast<ui::Control*>(view);
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    return true;
}

// Closes the page presented over another in the key window (the photo
// viewer, a page opened over the tabs) as its back arrow would: the first
// button on the left of its bar (pressed even while the page hides its
// bar, as the photo viewer does until a tap), else the bar's own back
// button, else it is dismissed. The window's root page and the pages the
// app stands on (its tabs, its login page) are never closed, nor a page
// pushed onto one of their stacks. False when nothing is closed.
bool closePresentedPage()
{
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    // With nothing presented, only the root page is showing, and it stays.
    if (!top || !top->presentedViewController())
        return false;
    // Pages can be presented over presented pages; the last in the chain is the one on the screen.
    while (auto next = top->presentedViewController())
        top = next;
    if (ui::isAppBase(*top))
        return false;
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(top.get())) {
        auto& bar = navigation->navigationBar();
        if (!bar.leftViews().empty() && pressBarButton(bar.leftViews().front().get()))
            return true;
        if (!bar.isHidden() && pressBarButton(bar.backButton()))
            return true;
        // With no button to press, a page pushed inside the presented stack is popped. The whole
        // stack is dismissed only when its first page is showing.
        if (navigation->viewControllers().size() > 1) {
            navigation->popViewController(true);
            return true;
        }
    }
    top->dismissViewController(true);
    return true;
}

} // namespace

// Typed text goes to the text field or view that has the keyboard, or to
// the web page last touched.
void insertText(const std::string& text)
{
    // The casts are tried in turn on one responder; when none fits, the text is dropped.
    auto* responder = ui::Responder::currentFirstResponder();
    if (auto* field = dynamic_cast<ui::TextField*>(responder))
        field->insertText(text);
    else if (auto* view = dynamic_cast<ui::TextView*>(responder))
        view->insertText(text);
    else if (auto* web = dynamic_cast<ui::WebView*>(responder))
        web->insertText(text);
}

namespace {

// The web page that has the keyboard, unless a dialog in front answers keys first.
ui::WebView* keyedWebView()
{
    auto* web = dynamic_cast<ui::WebView*>(ui::Responder::currentFirstResponder());
    if (!web || !web->engine() || ui::KeyedDialog::frontDialog())
        return nullptr;
    return web;
}

} // namespace

bool webKey(const ui::WebViewEngine::Key& key)
{
    auto* web = keyedWebView();
    return web && web->sendKey(key);
}

bool webCompose(const std::string& commit, const std::string& preedit, std::size_t cursor)
{
    auto* web = keyedWebView();
    return web && web->compose(commit, preedit, cursor);
}

void pressKey(Key key, bool shift)
{
    auto& keyboard = ui::Keyboard::shared();
    auto* input = focusedInput();
    // Moves the caret only in a focused input that accepts editing; `shift` extends the selection.
    auto move = [&](ui::CaretMove to) {
        if (input && input->acceptsEditing())
            input->moveCaret(to, shift);
    };
    switch (key) {
    case Key::Tab:
        keyboard.focusNextInput(false);
        return;
    case Key::BackTab:
        keyboard.focusNextInput(true);
        return;
    case Key::Return:
        // A dialog in front answers before the input under it.
        if (auto* dialog = ui::KeyedDialog::frontDialog(); dialog && dialog->pressDefaultButton())
            return;
        // Also reached when the dialog's pressDefaultButton returns false; the newline then goes
        // to the focused input.
        insertText("\n");
        return;
    case Key::Escape:
        // A dialog in front takes Escape as its cancel button, and without
        // one keeps the page under it.
        if (auto* dialog = ui::KeyedDialog::frontDialog()) {
            dialog->pressCancelButton();
            return;
        }
        // An unfinished composition is emptied first and the focus stays, so it takes another
        // Escape to end editing.
        if (input && !input->markedText().empty()) {
            input->setMarkedText("", 0);
            return;
        }
        // A first Escape ends editing, the next closes the page.
        if (ui::Responder::currentFirstResponder()) {
            keyboard.dismiss();
            return;
        }
        closePresentedPage();
        return;
    case Key::Up:
        // The picker is asked first, and the caret moves by a line only if no picker took the key.
        if (!keyboard.turnPicker(-1) && input && input->acceptsEditing())
            input->moveCaretByLine(-1, shift);
        return;
    case Key::Down:
        if (!keyboard.turnPicker(1) && input && input->acceptsEditing())
            input->moveCaretByLine(1, shift);
        return;
    case Key::Left:
        if (!keyboard.moveToPickerColumn(-1))
            move(ui::CaretMove::Left);
        return;
    case Key::Right:
        if (!keyboard.moveToPickerColumn(1))
            move(ui::CaretMove::Right);
        return;
    case Key::Home:
        move(ui::CaretMove::LineStart);
        return;
    case Key::End:
        move(ui::CaretMove::LineEnd);
        return;
    case Key::Delete:
        if (input)
            input->deleteForward();
        return;
    }
}

void edit(EditCommand command)
{
    auto* input = focusedInput();
    if (!input)
        return;
    switch (command) {
    case EditCommand::SelectAll:
        input->selectAll();
        return;
    case EditCommand::Copy:
        input->copy();
        return;
    case EditCommand::Cut:
        input->cut();
        return;
    case EditCommand::Paste:
        input->pasteFromPasteboard();
        return;
    }
}

// Reaches native inputs only; a web page gets its composition through webCompose.
void setMarkedText(const std::string& text, std::size_t cursor)
{
    if (auto* input = focusedInput())
        input->setMarkedText(text, cursor);
}

InputMethodState inputMethodState()
{
    InputMethodState state;
    if (auto* web = keyedWebView()) {
        // The input method follows the caret of the page's own field.
        const auto caret = web->caretRect();
        // Without a caret in the page the state stays at its defaults, with the input method
        // disabled.
        if (!caret)
            return state;
        const ui::Rect at = web->convertRectTo(*caret, nullptr);
        state.enabled = true;
        state.cursorX = at.x();
        state.cursorY = at.y();
        state.cursorWidth = at.width();
        state.cursorHeight = at.height();
        // Only the caret rectangle is filled in for a page; surrounding text and positions keep
        // their defaults.
        return state;
    }
    auto* input = focusedInput();
    // Casts across from the input interface to the view behind it, which is needed to convert the
    // caret to screen points.
    auto* view = dynamic_cast<ui::View*>(input);
    if (!input || !view || !input->acceptsEditing())
        return state;
    state.enabled = true;
    ui::Rect caret = view->convertRectTo(input->caretRect(), nullptr);
    state.cursorX = caret.x();
    state.cursorY = caret.y();
    state.cursorWidth = caret.width();
    state.cursorHeight = caret.height();
    const auto& traits = input->inputTraits();
    state.secure = traits.secureTextEntry;
    state.digitsOnly = traits.keyboardType == ui::KeyboardType::NumberPad
        || traits.keyboardType == ui::KeyboardType::PhonePad || traits.keyboardType == ui::KeyboardType::DecimalPad;
    state.surroundingText = input->surroundingText();
    // For secure entry both positions stay 0, so the caret's place in the text is not given out.
    if (!state.secure) {
        ui::TextRange r = input->selectedTextRange();
        state.cursorPosition = input->caretPosition();
        // The anchor is the end of the selection away from the caret. For a selection from 3 to 8,
        // a caret at 3 puts the anchor at 8 and a caret at 8 puts it at 3; with nothing selected
        // the two are equal.
        state.anchorPosition = state.cursorPosition == r.location ? r.end() : r.location;
    }
    return state;
}

std::string selectedText()
{
    auto* input = focusedInput();
    if (!input || input->inputTraits().secureTextEntry)
        return {};
    const ui::TextRange r = input->selectedTextRange();
    // The range counts UTF-16 units while the string is made of bytes, so a plain substr would cut
    // in the wrong place after the first character outside ASCII.
    return r.length == 0 ? std::string() : os::utf16Substring(input->surroundingText(), r.location, r.length);
}

void deleteBackward()
{
    // While a composition is open, its text is left to the input method and the key deletes
    // nothing.
    if (auto* input = focusedInput(); input && !input->markedText().empty())
        return;
    auto* responder = ui::Responder::currentFirstResponder();
    if (auto* field = dynamic_cast<ui::TextField*>(responder))
        field->deleteBackward();
    else if (auto* view = dynamic_cast<ui::TextView*>(responder))
        view->deleteBackward();
    else if (auto* web = dynamic_cast<ui::WebView*>(responder))
        web->deleteBackward();
}

} // namespace qtbackend::DesktopScreen
