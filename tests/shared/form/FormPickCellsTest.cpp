// The two-choice pickers and their cells: codes written on a tap, the choice
// of the row's code highlighted on binding, nothing for other codes.
#include "FormTestSupport.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/form/cell/FormSelectPickCell.h"
#include "shared/form/cell/FormSexPickCell.h"
#include "shared/form/cell/VacateSelectorCell.h"

namespace {

using namespace DataItemFormData;
using form_testing::FormListTest;
namespace uit = ui::testing;

class FormPickCellsTest : public FormListTest {
protected:
    // The picker of the row's cell, whichever member it is.
    std::shared_ptr<TwoChoicePickView> pickerOf(int row)
    {
        auto cell = cellAt<DataTableCell>(row);
        if (auto sex = std::dynamic_pointer_cast<FormSexPickCell>(cell))
            return sex->sexPickView();
        if (auto select = std::dynamic_pointer_cast<FormSelectPickCell>(cell))
            return select->selectPickView();
        if (auto leave = std::dynamic_pointer_cast<VacateSelectorCell>(cell))
            return leave->vacateSelectPickView();
        return nullptr;
    }
};

TEST_F(FormPickCellsTest, TapsWriteEachPickersOwnCodes)
{
    struct Case {
        int type;
        std::string first, second;
    };
    const Case cases[] = { { 5, "1", "2" }, { 6, "1", "0" }, { 19, "1", "2" } };
    for (const auto& c : cases)
        addRow("k" + std::to_string(c.type), "选择", c.type);
    reload();
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        std::string key = "k" + std::to_string(c.type);
        auto picker = pickerOf(i);
        ASSERT_NE(picker, nullptr) << "type " << c.type;
        EXPECT_EQ(picker->frame().size, (ui::Size { 115, 27 }));
        ASSERT_TRUE(uit::tap(*picker->secondView())) << "type " << c.type;
        EXPECT_EQ(form().getFormValue(key), c.second) << "type " << c.type;
        EXPECT_TRUE(picker->secondLabel()->isHighlighted());
        EXPECT_FALSE(picker->firstLabel()->isHighlighted());
        ASSERT_TRUE(uit::tap(*picker->firstView()));
        EXPECT_EQ(form().getFormValue(key), c.first);
        EXPECT_EQ(list_->rectForRowAtIndexPath({ 0, i }).height(), 44);
    }
    EXPECT_EQ(form().getFormValue("k5"), "1") << "a tap never changes the other rows";
}

TEST_F(FormPickCellsTest, BindingHighlightsTheRowsCodeOnly)
{
    addRow("deny", "人户一致", 6);
    form().setString("0", "deny");
    addRow("other", "性别", 5);
    form().setString("3", "other");
    addRow("leave", "请假类型", 19);
    form().setString("2", "leave");
    reload();
    auto select = pickerOf(0);
    EXPECT_TRUE(select->secondLabel()->isHighlighted()) << "\"否\" for 0";
    EXPECT_TRUE(select->secondIcon()->isHighlighted());
    auto sex = pickerOf(1);
    EXPECT_FALSE(sex->firstLabel()->isHighlighted());
    EXPECT_FALSE(sex->secondLabel()->isHighlighted());
    EXPECT_EQ(form().getFormValue("other"), "3") << "unchanged until a tap";
    auto leave = std::dynamic_pointer_cast<VacateSelectorCell>(cellAt<DataTableCell>(2));
    EXPECT_EQ(leave->vacateSelectPickView()->thingLabel()->text(), "事假");
    EXPECT_TRUE(leave->vacateSelectPickView()->thingLabel()->isHighlighted());
    EXPECT_EQ(*leave->vacateSelectPickView()->thingLabel()->highlightedTextColor(),
        ui::Color::fromHexString("#04A16A").value());
}

} // namespace
