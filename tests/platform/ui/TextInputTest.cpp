/*
 * Drives text fields and a text view by typing, deleting and tapping through the test helpers,
 * then checks the text, the focus, the delegate calls and the notifications that come of it. The
 * fixture puts two fields under one root view, gives the first a delegate that filters and logs
 * edits, and gathers the names of the notifications heard for that field in one list. Tests
 * compare the field, the delegate's log and that list, and where they need other rules they set a
 * delegate of their own.
 */
#include "platform/ui/TextField.h"

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using namespace ui;
namespace uit = ui::testing;

// Digits only, at most four of them, and a log of what was asked.
class DigitsOnly : public TextFieldDelegate {
public:
    std::vector<std::string> log;
    bool mayEnd = true;
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& s) override
    {
        log.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + ":" + s);
        // A deletion arrives as an empty string. It is let through whatever the length, so text
        // longer than four characters set in code can still be shortened.
        if (s.empty())
            return true;
        bool digits = std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The size after the edit is the old size, less what the range takes out, plus what comes
        // in: "5" typed after "1234" gives 4 - 0 + 1 = 5 and is refused. size() counts bytes and
        // the range counts UTF-16 units, which agree while the field holds digits only.
        return digits && field.text().size() - range.length + s.size() <= 4;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        log.push_back("return");
        return true;
    }
    bool textFieldShouldEndEditing(TextField&) override { return mayEnd; }
};

class TextInputTest : public testing_support::EnvironmentTest {
protected:
    TextInputTest()
    {
        root->addSubview(field);
        root->addSubview(other);
        field->setDelegate(digits);
    }
    // Nothing empties the list during a test, so counts run on from the start: 4 after typing,
    // then 6 after two deletions.
    int count(const char* name) { return int(std::count(posted.begin(), posted.end(), std::string(name))); }
    std::shared_ptr<View> root = View::create({ 0, 0, 320, 480 });
    std::shared_ptr<TextField> field = TextField::create({ 10, 10, 200, 30 });
    std::shared_ptr<TextField> other = TextField::create({ 10, 50, 200, 30 });
    std::shared_ptr<DigitsOnly> digits = std::make_shared<DigitsOnly>();
    std::vector<std::string> posted;
    // Declared last because the initializer needs field, and because members are destroyed in
    // reverse order: the token goes before the list its callback writes to.
    os::NotificationCenter::Token token = env().notificationCenter().addObserver(
        "", field.get(), [this](const os::Notification& n) { posted.push_back(n.name); });
};

TEST_F(TextInputTest, DelegateRefusesCharactersAndTheTextStays)
{
    int changed = 0;
    field->addTarget(ControlEvent::EditingChanged, [&] { ++changed; });
    ASSERT_TRUE(uit::typeText(*field, "12a345"));
    EXPECT_EQ(field->text(), "1234");
    // Each entry is location, length and new string. The refused "a" leaves the insertion point
    // where it was, so "3" is asked for at 2 as well.
    EXPECT_EQ(digits->log, (std::vector<std::string> { "0,0:1", "1,0:2", "2,0:a", "2,0:3", "3,0:4", "4,0:5" }));
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(count(kTextFieldTextDidChangeNotification), 4);
    EXPECT_EQ(count(kTextFieldTextDidBeginEditingNotification), 1);

    uit::deleteBackward(*field, 2);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(digits->log.back(), "2,1:");
    field->setText("99"); // set in code: no delegate, no notification
    EXPECT_EQ(count(kTextFieldTextDidChangeNotification), 6);
}

TEST_F(TextInputTest, RangesCountUtf16UnitsAndBackspaceTakesWholeCharacters)
{
    field->setDelegate({});
    struct Ranges : TextFieldDelegate {
        std::vector<TextRange> seen;
        bool shouldChangeCharactersInRange(TextField&, TextRange r, const std::string&) override
        {
            seen.push_back(r);
            return true;
        }
    };
    auto ranges = std::make_shared<Ranges>();
    field->setDelegate(ranges);
    uit::typeText(*field, "😀中a");
    // The emoji takes two UTF-16 units and the next character one, so the three insertions start
    // at 0, 2 and 3.
    EXPECT_EQ(ranges->seen, (std::vector<TextRange> { { 0, 0 }, { 2, 0 }, { 3, 0 } }));
    uit::deleteBackward(*field, 2);
    EXPECT_EQ(ranges->seen.back(), (TextRange { 2, 1 }));
    uit::deleteBackward(*field);
    // One backspace has to cover both units of the emoji; a range of length 1 would leave half a
    // character behind.
    EXPECT_EQ(ranges->seen.back(), (TextRange { 0, 2 }));
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, FocusMovesOnTapAndCanBeHeld)
{
    EXPECT_TRUE(uit::tap(*field));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    digits->mayEnd = false;
    // The tap itself succeeds even though the focus stays put, so its result says nothing about
    // who became first responder.
    EXPECT_TRUE(uit::tap(*other));
    EXPECT_TRUE(field->isFirstResponder()); // the delegate keeps the focus
    EXPECT_FALSE(other->isEditing());
    digits->mayEnd = true;
    EXPECT_TRUE(uit::tap(*other));
    EXPECT_TRUE(other->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(count(kTextFieldTextDidEndEditingNotification), 1);

    root->endEditing(true);
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    other->removeFromSuperview();
    field->setEnabled(false);
    EXPECT_FALSE(uit::typeText(*field, "1"));
}

TEST_F(TextInputTest, ReturnKeySecureEntryAndClearButton)
{
    // The newline goes to textFieldShouldReturn and is not put to the range check, so the log ends
    // in "return" and the text stays "12".
    uit::typeText(*field, "12\n");
    EXPECT_EQ(digits->log.back(), "return");
    EXPECT_EQ(field->text(), "12");

    field->setSecureTextEntry(true);
    EXPECT_EQ(field->displayText(), "\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_FALSE(field->canPerformAction(EditAction::Copy));

    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->layoutIfNeeded();
    ASSERT_TRUE(field->isClearButtonShown());
    ASSERT_TRUE(uit::tap(*field->clearButton()));
    EXPECT_EQ(field->text(), "");
    field->resignFirstResponder();
    // The field has text again, so the missing button comes from editing having ended and not from
    // an empty field.
    field->setText("1");
    EXPECT_FALSE(field->isClearButtonShown());
}

TEST_F(TextInputTest, TextViewInsertsNewlinesUnlessTheDelegateSendsInstead)
{
    auto view = TextView::create({ 0, 100, 200, 100 });
    root->addSubview(view);
    struct SendOnReturn : TextViewDelegate {
        std::vector<std::string> sent;
        bool shouldChangeTextInRange(TextView& v, TextRange, const std::string& s) override
        {
            if (s != "\n" || !sendOnReturn)
                return true;
            // Called before the edit is made, so text() does not yet hold the newline: "你好" is
            // what gets recorded, and returning false keeps it that way.
            sent.push_back(v.text());
            return false;
        }
        bool sendOnReturn = false;
    };
    auto d = std::make_shared<SendOnReturn>();
    view->setTextViewDelegate(d);
    uit::typeText(*view, "第一行\n第二行");
    EXPECT_EQ(view->text(), "第一行\n第二行");
    double tall = view->contentSize().height;
    EXPECT_GT(tall, 16 * 2);
    d->sendOnReturn = true;
    view->setText("");
    uit::typeText(*view, "你好\n");
    EXPECT_EQ(view->text(), "你好");
    EXPECT_EQ(d->sent, (std::vector<std::string> { "你好" }));
    view->setEditable(false);
    EXPECT_FALSE(uit::typeText(*view, "x"));
}

} // namespace
