// The text input and display cells: typing writes the row, return walks the
// inputs, keyboards and return keys follow the row, display rows size to
// their text, the switch and the gap rows.
#include "FormTestSupport.h"

#include "kit/util/StringLinesUtil.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "shared/form/cell/ClearEmptyCell.h"
#include "shared/form/cell/FormMultiEditCell.h"
#include "shared/form/cell/FormPasswordCell.h"
#include "shared/form/cell/FormSwitchCell.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/cell/FormTitleValueCell.h"

namespace {

using namespace DataItemFormData;
using form_testing::FormListTest;
using Heard = std::vector<std::string>;
namespace uit = ui::testing;

class FormTextCellsTest : public FormListTest { };

TEST_F(FormTextCellsTest, TypingWritesTheFormOnEveryKeystroke)
{
    form().bindKey("realName", "请输入姓名");
    addRow("realName", "家长姓名", 7);
    reload();
    auto cell = cellAt<FormTitleInputCell>(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->requiredMark()->isHidden());

    ASSERT_TRUE(uit::typeText(*cell->input(), " 王"));
    EXPECT_EQ(form().getFormValue("realName"), "王") << "stored trimmed";
    EXPECT_EQ(page_->heard, (Heard { "changed: ", "changed: 王" }));

    page_->heard.clear();
    cell->input()->clear();
    EXPECT_EQ(form().getFormValue("realName"), "");
    EXPECT_EQ(page_->heard, (Heard { "changed:" })) << "the clear button empties the row";

    uit::typeText(*cell->input(), "李四");
    page_->heard.clear();
    cell->input()->resignFirstResponder();
    EXPECT_EQ(page_->heard, (Heard { "changed:李四", "ended:李四" }));
}

TEST_F(FormTextCellsTest, ARowWithoutAFormKeepsSpacesUntilEditingBeginsAgain)
{
    auto row = itemWithCellTitle("备注", 7);
    into(row, *list_->formSection());
    reload();
    auto cell = cellAt<FormTitleInputCell>(0);
    uit::typeText(*cell->input(), " a ");
    EXPECT_EQ(cellValue(*row), " a ");
    cell->input()->resignFirstResponder();
    ASSERT_TRUE(cell->input()->becomeFirstResponder());
    EXPECT_EQ(cellValue(*row), "a");
}

TEST_F(FormTextCellsTest, ReturnMovesToTheNextInputAndSubmitsAfterTheLast)
{
    addRow("name", "姓名", 7);
    addRow("relation", "关系", 9);
    addRow("phone", "手机", 8);
    reload();
    auto first = cellAt<FormTitleInputCell>(0);
    auto last = cellAt<FormTitleInputCell>(2);
    EXPECT_EQ(first->input()->returnKeyType(), ui::ReturnKeyType::Next);
    EXPECT_EQ(last->input()->returnKeyType(), ui::ReturnKeyType::Done);

    uit::typeText(*first->input(), "王\n");
    EXPECT_TRUE(last->input()->isFirstResponder()) << "the title and value row is skipped";
    EXPECT_EQ(form().getFormValue("name"), "王");
    page_->heard.clear();
    uit::typeText(*last->input(), "1\n");
    EXPECT_FALSE(last->input()->isFirstResponder());
    ASSERT_FALSE(page_->heard.empty());
    EXPECT_EQ(page_->heard.back(), "submit");
    EXPECT_EQ(last->input()->text(), "1") << "return inserts no line break";
}

TEST_F(FormTextCellsTest, KeyboardFollowsTheRowsFlags)
{
    struct Case {
        bool numeric, email, chinese;
        ui::KeyboardType keyboard;
    };
    const Case cases[] = {
        { true, true, true, ui::KeyboardType::NumberPad },
        { false, true, true, ui::KeyboardType::EmailAddress },
        { false, false, true, ui::KeyboardType::Default },
        { false, false, false, ui::KeyboardType::ASCIICapable },
    };
    for (const auto& c : cases) {
        auto row = addRow("", "输入", 7);
        setInputNumeric(*row, c.numeric);
        setInputEmail(*row, c.email);
        setInputChinese(*row, c.chinese);
    }
    reload();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cellAt<FormTitleInputCell>(i)->input()->keyboardType(), cases[i].keyboard) << "case " << i;
}

TEST_F(FormTextCellsTest, PasswordIsSecureAndWritesTheRow)
{
    form().bindKey("password", "请输入密码");
    auto row = addRow("password", "", 2);
    setPlaceholder(*row, "请输入密码");
    reload();
    auto cell = cellAt<FormPasswordCell>(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->input()->isSecureTextEntry());
    EXPECT_EQ(cell->input()->placeholder(), "请输入密码");
    uit::typeText(*cell->input(), "s3cret\n");
    EXPECT_EQ(form().getFormValue("password"), "s3cret");
    EXPECT_EQ(cell->input()->displayText().find("s3cret"), std::string::npos);
    ASSERT_FALSE(page_->heard.empty());
    EXPECT_EQ(page_->heard.back(), "submit");
}

TEST_F(FormTextCellsTest, TitleValueShowsTheValueOrThePlaceholderAndGrows)
{
    auto both = addPlainRow("班级", 9);
    setCellValue(*both, "");
    auto formOnly = addRow("classId", "班级", 9);
    form().setString("x", "classId");
    auto empty = addRow("none", "关系", 9);
    setPlaceholder(*empty, "请选择");
    setHasArrow(*empty, true);
    auto longRow = addPlainRow("说明", 9);
    setCellValue(*longRow, std::string(40, 'w') + "这是一段很长很长的说明文字，需要换行才能完整显示出来，不能被截断。");
    reload();

    EXPECT_TRUE(cellAt<FormTitleValueCell>(0)->value()->isHidden());
    EXPECT_EQ(uit::text(cellAt<FormTitleValueCell>(1)->value().get()), "x");
    auto placeholderCell = cellAt<FormTitleValueCell>(2);
    EXPECT_TRUE(placeholderCell->value()->isHidden());
    EXPECT_FALSE(placeholderCell->placeholder()->isHidden());
    EXPECT_EQ(placeholderCell->placeholder()->text(), "请选择");
    EXPECT_EQ(placeholderCell->placeholder()->textColor(), ui::Color::fromHexString("#CCCCCC").value());
    EXPECT_FALSE(placeholderCell->arrow()->isHidden());

    EXPECT_EQ(list_->rectForRowAtIndexPath({ 0, 2 }).height(), 44);
    double tall = list_->rectForRowAtIndexPath({ 0, 3 }).height();
    EXPECT_GT(tall, 44);
    auto longCell = cellAt<FormTitleValueCell>(3);
    EXPECT_LE(longCell->value()->frame().maxY(), tall) << "the whole value shows";
}

TEST_F(FormTextCellsTest, DisabledRowsTakeNoTouchesAndFade)
{
    auto row = addPlainRow("学校", 9);
    setDisabled(*row, true);
    reload();
    auto cell = cellAt<FormTitleValueCell>(0);
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(cell->contentView().alpha(), 0.5);
}

TEST_F(FormTextCellsTest, MultiLineHeightsAndEditing)
{
    auto editable = addRow("remark", "备注", 4);
    auto disabled = addPlainRow("说明", 4);
    setDisabled(*disabled, true);
    setCellValue(*disabled, "一行");
    auto noTitle = addRow("", "", 4);
    reload();
    double line = StringLinesUtil::heightForLineNum(1, 14);
    EXPECT_DOUBLE_EQ(list_->rectForRowAtIndexPath({ 0, 0 }).height(), line + 15 + 70);
    EXPECT_DOUBLE_EQ(list_->rectForRowAtIndexPath({ 0, 1 }).height(), line + 15 + line + 20);
    EXPECT_DOUBLE_EQ(list_->rectForRowAtIndexPath({ 0, 2 }).height(), 10 + 70);

    auto cell = cellAt<FormMultiEditCell>(0);
    uit::typeText(*cell->textView(), " 第一行\n第二行 ");
    EXPECT_EQ(cell->textView()->text(), " 第一行\n第二行 ") << "return inserts a line break";
    EXPECT_EQ(formValue(*editable), "第一行\n第二行");
    EXPECT_FALSE(cellAt<FormMultiEditCell>(1)->textView()->isEditable());
    EXPECT_TRUE(cellAt<FormMultiEditCell>(2)->title()->isHidden());
    (void)noTitle;
}

TEST_F(FormTextCellsTest, SwitchReadsOneOrCheckedAndWritesOneOrZero)
{
    const std::vector<std::pair<std::string, bool>> values
        = { { "1", true }, { "TRUE", false }, { "yes", false }, { "0", false }, { "", false } };
    for (const auto& [value, on] : values) {
        auto row = addPlainRow("开关", 20);
        setCellValue(*row, value);
    }
    auto checkedRow = addPlainRow("开关", 20);
    setChecked(*checkedRow, true);
    reload();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(cellAt<FormSwitchCell>(int(i))->switched()->isOn(), values[i].second) << values[i].first;
    auto checkedCell = cellAt<FormSwitchCell>(int(values.size()));
    EXPECT_TRUE(checkedCell->switched()->isOn());

    auto cell = cellAt<FormSwitchCell>(3);
    ASSERT_TRUE(uit::tap(*cell->switched()));
    EXPECT_EQ(cellValue(*list_->formSection()->getItem(3)), "1");
    EXPECT_TRUE(checked(*list_->formSection()->getItem(3)));
    EXPECT_EQ(page_->heard, (Heard { "switch:1" }));
}

TEST_F(FormTextCellsTest, UnknownTypesAreBandsOrGaps)
{
    addRow("", "基本信息", 23);
    addRow("", "", 0);
    list_->formSection()->listData()->addItem(sectionItem());
    reload();
    EXPECT_EQ(list_->rectForRowAtIndexPath({ 0, 0 }).height(), 30);
    EXPECT_EQ(list_->rectForRowAtIndexPath({ 0, 1 }).height(), 10);
    EXPECT_EQ(list_->rectForRowAtIndexPath({ 0, 2 }).height(), 10);
    auto band = cellAt<ClearEmptyCell>(0);
    EXPECT_EQ(band->title()->text(), "基本信息");
    EXPECT_FALSE(band->title()->isHidden());
    EXPECT_TRUE(cellAt<ClearEmptyCell>(1)->title()->isHidden());
}

TEST_F(FormTextCellsTest, ARowScrolledAwayAndBackShowsWhatWasTyped)
{
    for (int i = 0; i < 30; ++i)
        addRow("k" + std::to_string(i), "字段" + std::to_string(i), 7);
    reload();
    uit::typeText(*cellAt<FormTitleInputCell>(0)->input(), "保留");
    cellAt<FormTitleInputCell>(0)->input()->resignFirstResponder();
    list_->scrollToRowAtIndexPath({ 0, 29 }, ui::TableViewScrollPosition::Bottom, false);
    list_->layoutIfNeeded();
    list_->scrollToRowAtIndexPath({ 0, 0 }, ui::TableViewScrollPosition::Top, false);
    EXPECT_EQ(cellAt<FormTitleInputCell>(0)->input()->text(), "保留");
}

} // namespace
