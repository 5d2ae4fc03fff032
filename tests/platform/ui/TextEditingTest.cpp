// Editing as a desktop field does it, on the headless toolkit: the caret and
// the selection moved by arrows, Home and End (shift selects), a tap placing
// the caret, select-all, copy, cut and paste through the pasteboard, text
// outside the BMP as one character, and an input method's composition; every
// change reaches the delegate with the range it really replaces.

#include "platform/ui/TextField.h"

#include "platform/os/Text.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextView.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ui;
namespace uit = ui::testing;

// Logs every change asked for; refuses what would make the text longer
// than `limit` UTF-16 units (0: no limit).
class Recorder : public TextFieldDelegate, public TextViewDelegate {
public:
    // Entries read "location,length:text" in UTF-16 units, so "3,2:p!" asks to replace two units
    // from 3 with "p!". A change is logged before the limit is applied, so refused ones appear
    // too.
    std::vector<std::string> asked;
    std::size_t limit = 0;
    bool shouldChangeCharactersInRange(TextField& field, TextRange r, const std::string& s) override
    {
        return ask(field.text(), r, s);
    }
    bool shouldChangeTextInRange(TextView& view, TextRange r, const std::string& s) override
    {
        return ask(view.text(), r, s);
    }

private:
    bool ask(const std::string& text, TextRange r, const std::string& s)
    {
        asked.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
        // Compares the length the text would have afterwards. With limit 4, adding three
        // characters to "12" makes 5 and is refused, while adding them to "1" makes 4 and passes.
        // The subtraction is unsigned, so the range must lie within the text.
        return limit == 0 || os::utf16Length(text) - r.length + os::utf16Length(s) <= limit;
    }
};

// A pasteboard standing in for the desktop's clipboard.
class FakeClipboard : public PasteboardBackend {
public:
    std::string held;
    std::string text() const override { return held; }
    void setText(const std::string& text) override { held = text; }
};

class TextEditingTest : public testing_support::EnvironmentTest {
protected:
    TextEditingTest()
    {
        root->addSubview(field);
        root->addSubview(area);
        field->setDelegate(recorder);
        area->setTextViewDelegate(recorder);
        // The general pasteboard is shared by everything in the process, so the destructor below
        // takes the fake backend away again before the next test can meet it.
        Pasteboard::generalPasteboard()->setBackend(clipboard);
    }
    ~TextEditingTest() override { Pasteboard::generalPasteboard()->setBackend(nullptr); }

    // Ends any editing, gives both inputs `start` and focuses the field or
    // the text view, whose steps the case then runs.
    TextInput& focusWith(bool inArea, const std::string& start)
    {
        // Runs before the texts are set, because a case may end in the middle of a composition
        // that must not reach the next one.
        root->endEditing(true);
        field->setText(start);
        area->setText(start);
        // Both branches are cast to the shared base because a conditional expression needs one
        // common type for its two sides.
        View& view = inArea ? static_cast<View&>(*area) : static_cast<View&>(*field);
        // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and this
        // function has to return a reference. Focusing leaves the caret at the end of the text,
        // which is where the cases start from.
        EXPECT_TRUE(view.becomeFirstResponder());
        return inArea ? static_cast<TextInput&>(*area) : static_cast<TextInput&>(*field);
    }

    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
    std::shared_ptr<TextField> field = TextField::create({ 10, 10, 300, 30 });
    std::shared_ptr<TextView> area = TextView::create({ 10, 60, 300, 200 });
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
};

using Step = std::function<void(TextInput&)>;

// Like the other step makers, only builds a function; nothing happens until it is called with an
// input. The same list of steps can thus run against the field and the text view.
Step move(CaretMove to, bool extend = false)
{
    // Captures by value, because the step is called long after these parameters are gone.
    return [=](TextInput& in) { in.moveCaret(to, extend); };
}
Step type(std::string text)
{
    return [=](TextInput& in) { in.insertText(text); };
}
Step backspace()
{
    return [](TextInput& in) { in.deleteBackward(); };
}
Step del()
{
    return [](TextInput& in) { in.deleteForward(); };
}
Step selectAll()
{
    return [](TextInput& in) { in.selectAll(); };
}
Step copy()
{
    return [](TextInput& in) { in.copy(); };
}
Step cut()
{
    return [](TextInput& in) { in.cut(); };
}
Step paste()
{
    return [](TextInput& in) { in.pasteFromPasteboard(); };
}
Step paste(std::string text)
{
    return [=](TextInput& in) {
        // Goes through the general pasteboard, so the text takes the same way as a real paste and
        // replaces what the clipboard held.
        Pasteboard::generalPasteboard()->setString(text);
        in.pasteFromPasteboard();
    };
}
Step compose(std::string text)
{
    // The second argument places the caret at the end of the composition, counted in UTF-16 units.
    return [=](TextInput& in) { in.setMarkedText(text, os::utf16Length(text)); };
}

struct EditCase {
    const char* name;
    std::string start;
    std::vector<Step> steps;
    std::string text; // after the steps
    // Location and length in UTF-16 units; length 0 is a bare caret.
    TextRange selection; // after the steps
    std::string lastAsked; // the last change the delegate was asked for ("" none)
    // Left empty it means unchanged, so only the copy and cut cases have to name a value.
    std::string clipboard = ""; // the pasteboard after the steps (it starts with "剪贴板")
    std::size_t limit = 0; // the delegate's length limit
};

const std::vector<EditCase>& editCases()
{
    using M = CaretMove;
    // An emoji here counts as two units but one caret step. In "a👍b" two moves left go from 4 to 3
    // to 1, so X is asked for at "1,0". Typing "很大👍🎉 good" leaves the caret at 2 + 2 + 2 + 5 = 11.
    // For "help!", two shifted moves select units 3 and 4 of "hello", giving "3,2:p!".
    static const std::vector<EditCase> cases = {
        { "typing at a caret moved left", "abcd", { move(M::Left), move(M::Left), type("X") }, "abXcd", { 3, 0 },
            "2,0:X" },
        { "an emoji is one step of the arrows", "a👍b", { move(M::Left), move(M::Left), type("X") }, "aX👍b", { 2, 0 },
            "1,0:X" },
        { "backspace takes an emoji whole", "a🎉", { backspace() }, "a", { 1, 0 }, "1,2:" },
        { "delete takes the emoji after the caret", "a👍b", { move(M::Left), move(M::Left), del() }, "ab", { 1, 0 },
            "1,2:" },
        { "typed emoji and text stay whole", "", { type("很大👍🎉 good") }, "很大👍🎉 good", { 11, 0 }, "0,0:很大👍🎉 good" },
        { "shift-left selects and typing replaces", "hello", { move(M::Left, true), move(M::Left, true), type("p!") },
            "help!", { 5, 0 }, "3,2:p!" },
        { "home then shift-end selects the line", "abc", { move(M::LineStart), move(M::LineEnd, true), backspace() },
            "", { 0, 0 }, "0,3:" },
        { "left and right collapse a selection", "abcd", { selectAll(), move(M::Left) }, "abcd", { 0, 0 }, "" },
        { "right collapses a selection to its end", "abcd",
            { move(M::TextStart), move(M::Right, true), move(M::Right, true), move(M::Right) }, "abcd", { 2, 0 }, "" },
        { "select-all and paste replace through the delegate", "old", { selectAll(), paste() }, "剪贴板", { 3, 0 },
            "0,3:剪贴板" },
        { "paste at the caret", "ab", { move(M::Left), paste() }, "a剪贴板b", { 4, 0 }, "1,0:剪贴板" },
        { "copy leaves the text and fills the pasteboard", "abcdef",
            { move(M::Left), move(M::Left, true), move(M::Left, true), copy() }, "abcdef", { 3, 2 }, "", "de" },
        { "cut removes the selection into the pasteboard", "abcdef",
            { move(M::Left), move(M::Left, true), move(M::Left, true), cut() }, "abcf", { 3, 0 }, "3,2:", "de" },
        { "a length limit refuses a paste that is too long", "12", { paste() }, "12", { 2, 0 }, "2,0:剪贴板", "剪贴板",
            4 },
        { "a length limit takes a paste that fits", "1", { paste() }, "1剪贴板", { 4, 0 }, "1,0:剪贴板", "剪贴板", 4 },
        { "a composition is not text until committed", "ab", { move(M::Left), compose("ni") }, "ab", { 1, 0 }, "" },
        { "a commit replaces the composition", "ab", { move(M::Left), compose("ni"), compose("nihao"), type("你好") },
            "a你好b", { 3, 0 }, "1,0:你好" },
        { "an emptied composition inserts nothing", "ab", { compose("ni"), compose("") }, "ab", { 2, 0 }, "" },
    };
    return cases;
}

TEST_F(TextEditingTest, EditCasesInAFieldAndATextView)
{
    for (bool inArea : { false, true }) {
        for (const EditCase& c : editCases()) {
            SCOPED_TRACE(std::string(inArea ? "text view: " : "field: ") + c.name);
            recorder->limit = c.limit;
            // Refilled for each case, because copy and cut overwrite it.
            clipboard->held = "剪贴板";
            TextInput& input = focusWith(inArea, c.start);
            // Cleared after the focus change, so only changes asked for by the steps themselves
            // count.
            recorder->asked.clear();
            for (const Step& step : c.steps)
                step(input);
            EXPECT_EQ(inArea ? area->text() : field->text(), c.text);
            EXPECT_EQ(input.selectedTextRange(), c.selection);
            // Only the last request is compared; a case that expects none needs the log to be
            // empty.
            EXPECT_EQ(recorder->asked.empty() ? "" : recorder->asked.back(), c.lastAsked);
            EXPECT_EQ(clipboard->held, c.clipboard.empty() ? "剪贴板" : c.clipboard);
        }
    }
}

TEST_F(TextEditingTest, ACompositionShowsAtTheCaretAndMovesTheCaretRect)
{
    field->setText("ab");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->moveCaret(CaretMove::Left, false);
    const Rect before = field->caretRect();
    field->setMarkedText("ni", 2);
    // The caret is between "a" and "b", so the shown text becomes "a" + "ni" + "b", while the
    // committed text remains "ab".
    EXPECT_EQ(field->composedText(), "anib");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_GT(field->caretRect().x(), before.x()) << "the caret stands after the composition";
    EXPECT_NE(uit::dump(*field).find("text=\"ab\""), std::string::npos);
    // Arrows and clicks wait for the composition to end.
    field->moveCaret(CaretMove::TextEnd, false);
    // Had the move been carried out, the caret would stand at 2. The committed selection stays
    // where the composition began.
    EXPECT_EQ(field->selectedTextRange(), (TextRange { 1, 0 }));
}

TEST_F(TextEditingTest, SecureEntryIsNeverCopiedOutAndStaysMasked)
{
    field->setSecureTextEntry(true);
    field->setText("qm123456");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->selectAll();
    // Both calls report failure, and the refused cut must leave the text as it was, not just the
    // clipboard.
    EXPECT_FALSE(field->copy());
    EXPECT_FALSE(field->cut());
    EXPECT_EQ(clipboard->held, "");
    EXPECT_EQ(field->text(), "qm123456");
    EXPECT_EQ(field->surroundingText(), "") << "an input method reads nothing of a password";
    // One bullet for each of the eight characters.
    EXPECT_EQ(field->displayText(), "••••••••");
    // Pasting into a password works, and replaces the selection.
    clipboard->held = "new-pass";
    // The selection made above is still there, since the refused copy and cut did not touch it, so
    // the paste replaces the whole text instead of adding to it.
    EXPECT_TRUE(field->pasteFromPasteboard());
    EXPECT_EQ(field->text(), "new-pass");
    EXPECT_EQ(field->displayText(), "••••••••");
}

TEST_F(TextEditingTest, APasteIntoAOneLineFieldTurnsBreaksIntoSpacesAndATextViewKeepsThem)
{
    clipboard->held = "第一行\r\n第二行\n三";
    ASSERT_TRUE(field->becomeFirstResponder());
    field->pasteFromPasteboard();
    // The "\r\n" pair counts as one break and gives one space, not two.
    EXPECT_EQ(field->text(), "第一行 第二行 三");
    ASSERT_TRUE(area->becomeFirstResponder());
    area->pasteFromPasteboard();
    EXPECT_EQ(area->text(), "第一行\r\n第二行\n三");
}

TEST_F(TextEditingTest, ATapWhileEditingPlacesTheCaretAndTheFirstTapLeavesItAtTheEnd)
{
    field->setText("abcdef");
    ASSERT_TRUE(uit::tap(*field, Point { 290, 15 }));
    ASSERT_TRUE(field->isFirstResponder());
    // The tap that focuses the field does not choose a position of its own; the caret goes behind
    // all six characters.
    EXPECT_EQ(field->selectedTextRange(), (TextRange { 6, 0 }));
    field->moveCaret(CaretMove::TextStart, false);
    field->moveCaret(CaretMove::Right, false);
    field->moveCaret(CaretMove::Right, false);
    // The caret's own rectangle at index 2 serves as the tap target later on, so the case does not
    // depend on glyph widths. Moving to the end in between makes sure the tap is what brings the
    // caret back.
    const Rect atTwo = field->caretRect();
    field->moveCaret(CaretMove::TextEnd, false);
    ASSERT_TRUE(uit::tap(*field, Point { atTwo.midX(), 15 }));
    EXPECT_EQ(field->selectedTextRange(), (TextRange { 2, 0 }));
    field->insertText("-");
    EXPECT_EQ(field->text(), "ab-cdef");

    area->setText("one\ntwo\nthree");
    ASSERT_TRUE(uit::tap(*area));
    ASSERT_TRUE(area->isFirstResponder());
    area->moveCaret(CaretMove::TextStart, false);
    area->moveCaretByLine(1, false);
    // The lines of "one\ntwo\nthree" start at 0, 4 and 8, so one line down from the start is 4,
    // and the end of the second line is 7.
    EXPECT_EQ(area->selectedTextRange(), (TextRange { 4, 0 })) << "down a line from the start";
    area->moveCaret(CaretMove::LineEnd, false);
    EXPECT_EQ(area->selectedTextRange(), (TextRange { 7, 0 }));
    const Rect lineTwoEnd = area->caretRect();
    area->moveCaret(CaretMove::TextStart, false);
    ASSERT_TRUE(uit::tap(*area, Point { lineTwoEnd.midX(), lineTwoEnd.midY() }));
    EXPECT_EQ(area->selectedTextRange(), (TextRange { 7, 0 })) << "a tap on the second line's end";
    area->moveCaretByLine(-1, true);
    // From 7, the third column of "two", the caret goes up to the third column of "one", at 3. The
    // selection spans the four units between them, including the line break.
    EXPECT_EQ(area->selectedTextRange(), (TextRange { 3, 4 })) << "shift-up selects back to the line above";
}

TEST_F(TextEditingTest, ABoxThatOffersNoEditActionTakesNoPasteOrSelectAll)
{
    class NoActions : public TextField {
    public:
        using TextField::TextField;
        // Refuses whatever action is asked about, so select-all and paste have to consult this
        // before they act.
        bool canPerformAction(EditAction) const override { return false; }
    };
    auto box = std::make_shared<NoActions>(Rect { 10, 300, 200, 30 });
    root->addSubview(box);
    box->setText("2026-12-16");
    ASSERT_TRUE(box->becomeFirstResponder());
    box->selectAll();
    // A caret behind the ten characters. A select-all that went through would give { 0, 10 }.
    EXPECT_EQ(box->selectedTextRange(), (TextRange { 10, 0 }));
    EXPECT_FALSE(box->pasteFromPasteboard());
    EXPECT_EQ(box->text(), "2026-12-16");
}

struct PadCase {
    const char* name;
    KeyboardType keyboard;
    std::vector<Step> steps;
    std::string text; // after the steps, from an empty input
};

// A pad takes only its own keys, whatever brings the text: keys of a desktop
// keyboard one at a time, an input method's commit (full-width and Chinese
// digits are other characters), a paste of a number as other programs and
// phones write it, a composition. Other keyboards take everything.
const std::vector<PadCase>& padCases()
{
    using K = KeyboardType;
    // Filtering works on single characters, not on whole inputs: "36.5kg" keeps "36.5", and "1,5"
    // on a decimal pad becomes "15". Full-width forms turn into their plain digits and signs
    // before they are stored, while Chinese and Arabic-Indic digits are dropped.
    static const std::vector<PadCase> cases = {
        { "number pad: letters after digits", K::NumberPad,
            { type("1"), type("2"), type("1"), type("a"), type("b"), type("c") }, "121" },
        { "number pad: shifted keys and signs", K::NumberPad,
            { type("!"), type("-"), type("."), type("+"), type(" "), type("7") }, "7" },
        { "number pad: full-width digits are its keys, Chinese digits are not", K::NumberPad,
            { type("１２１"), type("一二一"), type("٣") }, "121" },
        { "number pad: a composition is refused, its commit filtered", K::NumberPad,
            { compose("shen"), type("身高121厘米") }, "121" },
        { "number pad: an address-book number pasted", K::NumberPad, { paste("+86 138-0000-0001") }, "8613800000001" },
        { "number pad: emoji and a tab", K::NumberPad, { type("👍"), type("\t"), type("5") }, "5" },
        { "decimal pad: one point kept, unit dropped", K::DecimalPad, { type("36.5kg") }, "36.5" },
        { "decimal pad: a comma of another locale is not its key", K::DecimalPad, { paste("1,5") }, "15" },
        { "phone pad: its symbols", K::PhonePad, { type("+86"), type("*"), type("#"), type("p") }, "+86*#" },
        { "phone pad: a number with an extension from a vCard", K::PhonePad, { paste("tel:+1-555-0100;ext=12") },
            "+15550100;12" },
        { "phone pad: a number typed in full-width forms", K::PhonePad, { paste("＋８６ １３８，１２") }, "+86138,12" },
        { "phone pad: a paste of letters only puts nothing", K::PhonePad, { paste("abc") }, "" },
        { "default keyboard takes everything", K::Default, { type("121abc"), compose("ni"), type("你") }, "121abc你" },
        { "ASCII keyboard takes letters", K::ASCIICapable, { type("a1.") }, "a1." },
        { "name and phone pad is a full keyboard", K::NamePhonePad, { type("张3") }, "张3" },
    };
    return cases;
}

TEST_F(TextEditingTest, APadTakesOnlyItsOwnKeys)
{
    for (bool inArea : { false, true }) {
        for (const PadCase& c : padCases()) {
            SCOPED_TRACE(std::string(inArea ? "text view: " : "field: ") + c.name);
            field->setKeyboardType(c.keyboard);
            area->setKeyboardType(c.keyboard);
            TextInput& input = focusWith(inArea, "");
            // The recorder's limit stays 0 here, so the delegate allows each change and only the
            // keyboard type decides what is dropped.
            for (const Step& step : c.steps)
                step(input);
            EXPECT_EQ(inArea ? area->text() : field->text(), c.text);
        }
    }
}

TEST_F(TextEditingTest, TheReturnKeyStillEndsANumberField)
{
    struct Returns : TextFieldDelegate {
        int returns = 0;
        bool textFieldShouldReturn(TextField&) override
        {
            ++returns;
            return true;
        }
    };
    auto returns = std::make_shared<Returns>();
    // Takes the place of the fixture's recorder, so this case counts returns and logs no changes.
    field->setDelegate(returns);
    field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The pad drops the letter but must not drop the line break: in a one-line field that counts
    // as the return key, so the delegate is asked once and "138" is left.
    field->insertText("13a8\n");
    EXPECT_EQ(field->text(), "138");
    EXPECT_EQ(returns->returns, 1);
}

} // namespace
