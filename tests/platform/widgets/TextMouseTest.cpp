// The mouse in the app's own text field, held against Qt's QLineEdit: the
// same gestures (a click, Shift+click, a drag, a double and a triple click)
// go into both, through the desktop window's own mouse path on our side, and
// both must end with the same text, caret and selection. Each gesture lands
// on the same character in both (its place measured in each field), over
// texts in ASCII, Chinese, emoji, CJK Extension B, a combining accent and
// mixes. Where the two word rules differ on purpose (QLineEdit takes a whole
// run of letters up to a space or ASCII punctuation; ours takes the word by
// ICU's word breaks, as the app's web fields do), the row names the word we
// select and checks that QLineEdit still selects otherwise.

#include "platform/qt/DesktopScreen.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "platform/os/Text.h"
#include "support/EnvironmentTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace screen = qtbackend::DesktopScreen;

enum class Gesture { Click, ShiftClick, DoubleClick, TripleClick, Drag };

// A gesture at UTF-16 position `at` (to `to` for a drag): a quarter into the
// character after the position, so both fields take that position as the
// nearest and that character as the one under the pointer.
struct Step {
    Gesture gesture;
    int at;
    int to = -1;
};

struct Row {
    const char* name;
    const char* text;
    std::vector<Step> steps;
    // Set where the word rules differ on purpose: the word we select.
    std::optional<std::string> ownWord = std::nullopt;
};

struct Outcome {
    std::string text;
    int caret = 0;
    int selectionStart = 0;
    int selectionLength = 0;
    std::string selected;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "\"" << o.text << "\" caret " << o.caret << " selection " << o.selectionStart << "+"
               << o.selectionLength << " \"" << o.selected << "\"";
}

// QLineEdit with the caret's place at each position, measured before any gesture.
class ReferenceField : public QLineEdit {
public:
    explicit ReferenceField(const QString& text)
    {
        setFrame(false);
        resize(600, 40);
        setText(text);
        show();
        setFocus();
        for (int p = 0; p <= text.size(); ++p) {
            setCursorPosition(p);
            places.push_back(cursorRect().center().x());
        }
        setCursorPosition(int(text.size()));
    }
    std::vector<int> places;
};

class TextMouseTest : public testing_support::EnvironmentTest {
protected:
    TextMouseTest()
    {
        qtbackend::installToolkitBackend(true);
        auto page = std::make_shared<ui::ViewController>();
        window_ = ui::Window::create();
        window_->setRootViewController(page);
        window_->makeKeyAndVisible();
        field_ = ui::TextField::create({ 10, 100, 355, 40 });
        page->view()->addSubview(field_);
    }

    // The point of our field a quarter into the character after UTF-16 position `p`.
    ui::Point ownPoint(int p)
    {
        const std::size_t length = os::utf16Length(field_->text());
        // The caret is drawn a point right of its place.
        auto caretX = [&](std::size_t q) {
            field_->setSelectedRange({ q, 0 });
            return field_->caretRect().x() - 1;
        };
        const double x = caretX(std::size_t(p));
        const double next = std::size_t(p) < length ? caretX(field_->text().empty() ? 0 : nextBoundary(p)) : x + 8;
        field_->setSelectedRange({ length, 0 });
        return field_->convertPointTo({ x + (next - x) / 4, field_->bounds().height() / 2 }, nullptr);
    }
    std::size_t nextBoundary(int p)
    {
        for (std::size_t b : os::graphemeBoundaries(field_->text()))
            if (b > std::size_t(p))
                return b;
        return os::utf16Length(field_->text());
    }

    Outcome own(const Row& row)
    {
        advance(1); // no click of the last row counts toward this one's
        field_->setText(row.text);
        EXPECT_TRUE(field_->becomeFirstResponder());
        std::vector<ui::Point> at;
        for (int p = 0; p <= int(os::utf16Length(row.text)); ++p)
            at.push_back(ownPoint(p));
        auto click = [&](ui::Point p, bool shift = false) {
            screen::mouseDown(p.x, p.y, shift);
            screen::mouseUp(p.x, p.y);
        };
        for (const Step& s : row.steps) {
            advance(1);
            const ui::Point p = at[std::size_t(s.at)];
            switch (s.gesture) {
            case Gesture::Click:
                click(p);
                break;
            case Gesture::ShiftClick:
                click(p, true);
                break;
            case Gesture::DoubleClick:
                click(p);
                click(p);
                break;
            case Gesture::TripleClick:
                click(p);
                click(p);
                click(p);
                break;
            case Gesture::Drag: {
                const ui::Point to = at[std::size_t(s.to)];
                screen::mouseDown(p.x, p.y);
                screen::mouseMove((p.x + to.x) / 2, p.y);
                screen::mouseMove(to.x, to.y);
                screen::mouseUp(to.x, to.y);
                break;
            }
            }
        }
        const ui::TextRange r = field_->selectedRange();
        return { field_->text(), int(field_->caretPosition()), int(r.location), int(r.length),
            os::utf16Substring(field_->text(), r.location, r.length) };
    }

    static Outcome reference(const Row& row)
    {
        const QString text = QString::fromUtf8(row.text);
        ReferenceField line(text);
        auto x = [&](int p) {
            const int here = line.places[std::size_t(p)];
            const int next = p < int(text.size()) ? line.places[std::size_t(p + 1)] : here + 8;
            // A surrogate pair's second unit has no place of its own.
            const int after
                = (p + 1 < int(text.size()) && text.at(p).isHighSurrogate()) ? line.places[std::size_t(p + 2)] : next;
            return QPointF(here + (after - here) / 4.0, 20);
        };
        auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
            QMouseEvent e(type, at, line.mapToGlobal(at), Qt::LeftButton, held, mods);
            QApplication::sendEvent(&line, &e);
        };
        auto click = [&](QPointF at, Qt::KeyboardModifiers mods = {}) {
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
            send(QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
        };
        auto doubleClick = [&](QPointF at) {
            click(at);
            send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        };
        for (const Step& s : row.steps) {
            const QPointF at = x(s.at);
            switch (s.gesture) {
            case Gesture::Click:
                click(at);
                break;
            case Gesture::ShiftClick:
                click(at, Qt::ShiftModifier);
                break;
            case Gesture::DoubleClick:
                doubleClick(at);
                break;
            case Gesture::TripleClick:
                doubleClick(at);
                click(at);
                break;
            case Gesture::Drag: {
                const QPointF to = x(s.to);
                send(QEvent::MouseButtonPress, at, Qt::LeftButton);
                send(QEvent::MouseMove, (at + to) / 2, Qt::LeftButton);
                send(QEvent::MouseMove, to, Qt::LeftButton);
                send(QEvent::MouseButtonRelease, to, Qt::NoButton);
                break;
            }
            }
        }
        const int start = line.hasSelectedText() ? line.selectionStart() : line.cursorPosition();
        return { line.text().toStdString(), line.cursorPosition(), start, int(line.selectedText().size()),
            line.selectedText().toStdString() };
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::TextField> field_;
};

TEST_F(TextMouseTest, GesturesEndAsInQtsLineEdit)
{
    using G = Gesture;
    const std::vector<Row> rows {
        { "ascii: click places the caret", "hello world", { { G::Click, 3 } } },
        { "ascii: click at the start", "hello world", { { G::Click, 0 } } },
        { "ascii: click after the end", "hello world", { { G::Click, 11 } } },
        { "ascii: double click selects the first word", "hello world", { { G::DoubleClick, 1 } } },
        { "ascii: double click selects the last word", "hello world", { { G::DoubleClick, 8 } } },
        { "ascii: triple click selects the field", "hello world", { { G::TripleClick, 2 } } },
        { "ascii: drag right", "hello world", { { G::Drag, 1, 8 } } },
        { "ascii: drag left", "hello world", { { G::Drag, 9, 2 } } },
        { "ascii: click then shift+click extends", "hello world", { { G::Click, 2 }, { G::ShiftClick, 9 } } },
        { "ascii: shift+click shrinks a drag", "hello world", { { G::Drag, 1, 10 }, { G::ShiftClick, 5 } } },
        { "ascii: double click then shift+click", "hello world", { { G::DoubleClick, 7 }, { G::ShiftClick, 2 } } },
        { "ascii: punctuation ends a word", "foo, bar", { { G::DoubleClick, 6 } } },
        { "cjk: click between characters", "你好世界", { { G::Click, 2 } } },
        { "cjk: drag over two characters", "你好世界", { { G::Drag, 1, 3 } } },
        { "cjk: shift+click", "老师 你好", { { G::Click, 0 }, { G::ShiftClick, 4 } } },
        { "cjk: triple click", "你好世界", { { G::TripleClick, 1 } } },
        { "cjk: a spaced word", "老师 好", { { G::DoubleClick, 3 } } },
        { "cjk: a word inside a run", "你好世界", { { G::DoubleClick, 0 } }, "你好" },
        { "cjk: the run's second word", "老师你好", { { G::DoubleClick, 3 } }, "你好" },
        { "emoji: click after an emoji", "ab 😀 cd", { { G::Click, 5 } } },
        { "emoji: drag over an emoji", "ab 😀 cd", { { G::Drag, 2, 5 } } },
        { "emoji: double click on an emoji", "ab 😀 cd", { { G::DoubleClick, 3 } } },
        { "emoji: double click on a word beside it", "ab 😀 cd", { { G::DoubleClick, 7 } } },
        { "extension b: click and shift+click", "𠀀𠀁 x", { { G::Click, 2 }, { G::ShiftClick, 5 } } },
        { "extension b: drag", "𠀀𠀁 x", { { G::Drag, 0, 4 } } },
        { "combining accent: click after the cluster", "e\u0301te", { { G::Click, 2 } } },
        { "combining accent: drag over the cluster", "e\u0301te", { { G::Drag, 0, 3 } } },
        { "mixed: double click on the latin word", "用 Qt 写", { { G::DoubleClick, 2 } } },
        { "mixed: triple click", "mixed 中文 text", { { G::TripleClick, 7 } } },
        { "mixed: latin then chinese in one run", "mixed中文text", { { G::DoubleClick, 6 } }, "中文" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome ours = own(row);
        const Outcome qt = reference(row);
        if (row.ownWord) {
            EXPECT_EQ(ours.selected, *row.ownWord);
            EXPECT_EQ(ours.caret, ours.selectionStart + ours.selectionLength) << ours;
            EXPECT_NE(qt.selected, *row.ownWord) << "QLineEdit now selects words as we do: " << qt;
        } else {
            EXPECT_EQ(ours, qt);
        }
    }
}

// A text view: a triple click selects the line it lands on (its break left
// out), a drag selects across lines, and a double click a word of a line.
TEST_F(TextMouseTest, TextViewSelectsLinesAndWords)
{
    auto view = ui::TextView::create({ 10, 200, 355, 120 });
    window_->rootViewController()->view()->addSubview(view);
    view->setText("first line\nsecond 行\nthird");
    ASSERT_TRUE(view->becomeFirstResponder());
    const auto at = [&](std::size_t p) {
        view->setSelectedRange({ p, 0 });
        const ui::Rect caret = view->caretRect();
        return view->convertPointTo({ caret.x() + 1, caret.midY() }, nullptr);
    };
    const ui::Point secondLine = at(13), firstWord = at(1), third = at(22);
    view->setSelectedRange({ 0, 0 });
    auto click = [&](ui::Point p) {
        screen::mouseDown(p.x, p.y);
        screen::mouseUp(p.x, p.y);
    };

    advance(1);
    click(secondLine);
    click(secondLine);
    click(secondLine);
    EXPECT_EQ(view->selectedRange(), (ui::TextRange { 11, 8 })) << "the second line, without its break";

    advance(1);
    click(firstWord);
    click(firstWord);
    EXPECT_EQ(view->selectedRange(), (ui::TextRange { 0, 5 }));

    advance(1);
    screen::mouseDown(firstWord.x, firstWord.y);
    screen::mouseMove(third.x, third.y);
    screen::mouseUp(third.x, third.y);
    EXPECT_EQ(view->selectedRange(), (ui::TextRange { 1, 21 }));
    EXPECT_EQ(screen::selectedText(), "irst line\nsecond 行\nth");
}

} // namespace
