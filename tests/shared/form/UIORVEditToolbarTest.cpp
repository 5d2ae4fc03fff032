// The keyboard toolbar of a form: stepping through the input rows (also rows
// scrolled out of sight), skipping rows without an input box, the character
// counter and the list's insets while the keyboard is up.
#include "FormTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shared/form/cell/FormMultiEditCell.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/cell/FormTitleTimeInputCell.h"
#include "shared/form/view/UIORVEditToolbar.h"

#include "kit/view/UIPlaceHolderTextView.h"
#include "support/TipsTesting.h"

namespace {

using namespace DataItemFormData;
using form_testing::FormListTest;
namespace uit = ui::testing;

// Puts the toolbar on the list and window that FormListTest provides. A test adds its rows first,
// then calls makeToolbar(), and moves the focus through the inputs or the toolbar's own steps.
class UIORVEditToolbarTest : public FormListTest {
protected:
    // Add the rows before calling this: the toolbar settles which rows it steps through when it is
    // made, and the reload lets the list know them by then. With byUser set, the toolbar leaves
    // the list's insets alone.
    void makeToolbar(bool byUser = false)
    {
        reload();
        toolbar_ = UIORVEditToolbar::initWithListView(list_);
        toolbar_->setAdjustInsetsByUser(byUser);
        window_->addSubview(toolbar_);
    }

    // The text input of the row's cell, scrolled into view first.
    std::shared_ptr<ui::View> inputOfRow(int row)
    {
        // A row out of sight may have no cell to ask, so the list scrolls without animation and
        // the cell is there on the next line. Because of this side effect, a test that checks the
        // toolbar's own scrolling must not use this helper. Rows whose cell is none of the three
        // kinds below give null, which the callers don't check for.
        list_->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Middle, false);
        auto cell = cellAt<DataTableCell>(row);
        if (auto input = dynamic_cast<FormTitleInputCell*>(cell.get()))
            return input->input();
        if (auto date = dynamic_cast<FormTitleDateInputCell*>(cell.get()))
            return date->input();
        if (auto multi = dynamic_cast<FormMultiEditCell*>(cell.get()))
            return multi->textView();
        return nullptr;
    }

    // Null until makeToolbar(), which replaces it when called again; the earlier bar has to be
    // taken off the window first.
    std::shared_ptr<UIORVEditToolbar> toolbar_;
};

// The row of type 9 has no input box, which leaves one input and nowhere to step to.
TEST_F(UIORVEditToolbarTest, OneInputRowHidesStepping)
{
    addRow("a", "A", 7);
    addRow("b", "B", 9);
    makeToolbar();
    EXPECT_TRUE(toolbar_->backButton()->isHidden());
    EXPECT_TRUE(toolbar_->nextButton()->isHidden());
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    EXPECT_FALSE(toolbar_->isHidden());
    // This button ends the editing: the row loses the focus and the bar goes with it.
    ASSERT_TRUE(uit::tap(*toolbar_->pickUpButton()));
    EXPECT_FALSE(inputOfRow(0)->isFirstResponder());
    EXPECT_TRUE(toolbar_->isHidden());
}

// Of the six rows, 0, 3 and 5 are inputs. Rows 1 and 2 are out by their type, while the flag
// brings row 3 in and takes row 4 out although its type 7 counts elsewhere.
TEST_F(UIORVEditToolbarTest, NextAndPreviousSkipRowsWithoutAnInputBox)
{
    addRow("a", "A", 7);
    addRow("t", "时间", 13);
    addRow("v", "关系", 9);
    auto forced = addRow("d", "备注", 21);
    setHasInputBox(*forced, true);
    auto skipped = addRow("e", "E", 7);
    setHasInputBox(*skipped, false);
    addRow("f", "F", 8);
    makeToolbar();
    ASSERT_EQ(toolbar_->arrayEditCellIndex().size(), 3u);

    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    // Row 0 is the first of the three inputs, so stepping back is disabled; at row 5, the last
    // one, it is the other way round.
    EXPECT_FALSE(toolbar_->backButton()->isEnabled());
    EXPECT_TRUE(toolbar_->nextButton()->isEnabled());
    toolbar_->nextItem();
    EXPECT_TRUE(inputOfRow(3)->isFirstResponder()) << "the time and value rows are skipped";
    toolbar_->nextItem();
    EXPECT_TRUE(inputOfRow(5)->isFirstResponder());
    EXPECT_FALSE(toolbar_->nextButton()->isEnabled());
    EXPECT_TRUE(toolbar_->backButton()->isEnabled());
    toolbar_->backItem();
    EXPECT_FALSE(inputOfRow(3)->isFirstResponder()) << "previous focuses a moment later";
    // Stepping back hands over the focus on a timer, unlike stepping forward, so the virtual clock
    // has to move before the row can be checked.
    uit::advance(0.1);
    EXPECT_TRUE(inputOfRow(3)->isFirstResponder());

    ASSERT_TRUE(inputOfRow(1)->becomeFirstResponder());
    EXPECT_TRUE(toolbar_->isHidden()) << "the time row is not one of the toolbar's inputs";
}

// Forty rows don't fit on the screen, so each step has to scroll the next row into view before it
// can take the focus.
TEST_F(UIORVEditToolbarTest, NextReachesRowsScrolledOutOfSight)
{
    for (int i = 0; i < 40; ++i)
        addRow("k" + std::to_string(i), "字段" + std::to_string(i), 7);
    makeToolbar();
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    for (int i = 1; i < 40; ++i) {
        toolbar_->nextItem();
        // The index counts the toolbar's inputs, not the list's rows. The two agree here because
        // every row is an input.
        ASSERT_EQ(toolbar_->currentFocusIndex(), std::size_t(i));
        // Looked up without scrolling: a null cell here means that nextItem() did not bring the
        // row into view itself.
        auto cell = cellAt<FormTitleInputCell>(i);
        ASSERT_NE(cell, nullptr) << "row " << i;
        EXPECT_TRUE(cell->input()->isFirstResponder()) << "row " << i;
        // The toolbar is a subview of the window, so the cell's bounds are converted to window
        // coordinates before the two are compared. Half a point is allowed for rounding.
        ui::Rect shown = cell->convertRectTo(cell->bounds(), window_.get());
        EXPECT_LE(shown.maxY(), toolbar_->frame().minY() + 0.5) << "row " << i << " stays above the toolbar";
    }
    // Typing at the end of the walk shows that the focused input writes to its own row's value,
    // k39, and not to that of a row passed on the way.
    uit::typeText(*cellAt<FormTitleInputCell>(39)->input(), "末");
    EXPECT_EQ(form().getFormValue("k39"), "末");
    for (int i = 38; i >= 0; --i) {
        toolbar_->backItem();
        uit::advance(0.1);
        EXPECT_TRUE(cellAt<FormTitleInputCell>(i)->input()->isFirstResponder()) << "row " << i;
    }
}

// The limit is a warning: with 5 allowed, the sixth character turns the counter to "6/5",
// highlights it and shows a tip, yet the form keeps all six.
TEST_F(UIORVEditToolbarTest, TheCounterWarnsPastTheLimitAndNeverCuts)
{
    addRow("name", "姓名", 7);
    auto remark = addRow("remark", "备注", 4);
    setInputMaxCnWordsCount(*remark, 5);
    makeToolbar();
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    // A row without a limit leaves the counter empty instead of showing a bare count.
    EXPECT_EQ(toolbar_->textCountLabel()->text(), "");
    auto text = inputOfRow(1);
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(toolbar_->textCountLabel()->text(), "0/5");
    uit::typeText(*text, "一二三四五");
    EXPECT_EQ(toolbar_->textCountLabel()->text(), "5/5");
    // Reaching the limit exactly is still allowed; highlight and tip start one character later.
    EXPECT_FALSE(toolbar_->textCountLabel()->isHighlighted());
    EXPECT_EQ(testing_support::shownTip(), "");
    uit::typeText(*text, "六");
    EXPECT_EQ(toolbar_->textCountLabel()->text(), "6/5");
    EXPECT_TRUE(toolbar_->textCountLabel()->isHighlighted());
    EXPECT_EQ(testing_support::shownTip(), "亲,超过限制字数,不要再输入了!");
    EXPECT_EQ(form().getFormValue("remark"), "一二三四五六");
    // Back at five characters the highlight goes, so it follows the current length and does not
    // stay on once set.
    uit::deleteBackward(*text);
    EXPECT_FALSE(toolbar_->textCountLabel()->isHighlighted());
}

// The numbers are the window's height of 667, the bar's 44 and the picker's 216. The list's bottom
// inset has to equal whatever covers it: 44 for a typed row, 216 + 44 = 260 for the date row, 0
// when editing ends.
TEST_F(UIORVEditToolbarTest, TheListMakesRoomForTheKeyboardUnlessThePageDoes)
{
    for (int i = 0; i < 3; ++i)
        addRow("k" + std::to_string(i), "字段", 7);
    addRow("day", "日期", 12);
    makeToolbar();
    // A typed row: the desktop's own keyboard types, nothing is drawn over
    // the page, and the bar sits at its bottom.
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(list_->contentInset().bottom, 44);
    // The inset is checked right after the focus changes, but the bar slides to its place, so its
    // frame is read once the animation has had time to end.
    uit::advance(0.3);
    EXPECT_DOUBLE_EQ(toolbar_->frame().minY(), 667 - 44) << "the bar sits at the bottom";
    // A date row: its picker takes the keyboard's place, and the bar rides on it.
    ASSERT_TRUE(inputOfRow(3)->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(list_->contentInset().bottom, 216 + 44);
    uit::advance(0.3);
    EXPECT_DOUBLE_EQ(toolbar_->frame().minY(), 667 - 216 - 44) << "the bar sits on the picker";
    EXPECT_TRUE(uit::isVisible(*toolbar_));
    inputOfRow(3)->resignFirstResponder();
    uit::advance(0.5);
    EXPECT_DOUBLE_EQ(list_->contentInset().bottom, 0);
    // A top edge at 667 puts the bar just below the window, out of sight.
    EXPECT_DOUBLE_EQ(toolbar_->frame().minY(), 667);

    // The first bar has to go before the second is made, or two toolbars would follow the same
    // list. The same row then takes the focus, and the inset stays 0 because the page looks after
    // it.
    toolbar_->removeFromSuperview();
    makeToolbar(true);
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(list_->contentInset().bottom, 0);
}

// The inputs are fixed when the toolbar is made. Reloading the list does not collect them again,
// so row 2 can take the focus while the bar stays hidden.
TEST_F(UIORVEditToolbarTest, RowsAddedAfterTheToolbarAreNotItsInputs)
{
    addRow("a", "A", 7);
    addRow("b", "B", 7);
    makeToolbar();
    addRow("c", "C", 7);
    reload();
    ASSERT_TRUE(inputOfRow(2)->becomeFirstResponder());
    EXPECT_TRUE(toolbar_->isHidden());
    toolbar_->removeKeyboardNotifications();
    // Row 0 is one of the toolbar's inputs and would bring the bar up if it were still listening.
    ASSERT_TRUE(inputOfRow(0)->becomeFirstResponder());
    EXPECT_TRUE(toolbar_->isHidden()) << "a stopped toolbar hears nothing";
}

} // namespace
