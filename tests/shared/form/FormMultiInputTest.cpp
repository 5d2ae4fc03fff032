// The full-page text input: opening from its row, done with required and
// optional texts, the limit that only warns, and going back.
#include "FormHostPage.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/form/cell/FormMultiInputCell.h"
#include "shared/form/pages/FormMultiInputViewController.h"
#include "shared/form/view/UIORVEditToolbar.h"

#include "platform/ui/Button.h"
#include "support/PageTest.h"

namespace {

using namespace DataItemFormData;
using form_testing::FormHostPage;
namespace uit = ui::testing;

class FormMultiInputTest : public testing_support::PageTest {
protected:
    // A form page with one remark row, opened and tapped into.
    std::shared_ptr<FormMultiInputViewController> openRemark(const std::string& text, bool required, int limit = 200)
    {
        auto host = BaseViewController::create<FormHostPage>();
        host->build = [&](FormHostPage& page) {
            page.list->formData()->bindKey(
                "remark", required ? std::optional<std::string>("请输入备注") : std::nullopt);
            auto row = page.list->itemWithFormKey("remark");
            setCellTitle(*row, "备注");
            setCellType(*row, 17);
            setPlaceholder(*row, "请输入");
            setSubTitle(*row, "输入备注信息");
            setSubPlaceholder(*row, "请输入备注信息...");
            setInputMaxCnWordsCount(*row, limit);
            into(row, *page.list->formSection());
            page.list->formData()->setString(text, "remark");
        };
        host_ = openWith([&] {
            host->showBaseViewController(AppControllers::mostRecentController());
            return host;
        });
        host_->list->layoutIfNeeded();
        cell_ = std::dynamic_pointer_cast<FormMultiInputCell>(host_->list->cellForRowAtIndexPath({ 0, 0 }));
        EXPECT_NE(cell_, nullptr);
        cell_->layoutIfNeeded();
        EXPECT_TRUE(uit::tap(*cell_->button())) << uit::dump(*window());
        settle();
        advance(kAnimationSeconds);
        return std::dynamic_pointer_cast<FormMultiInputViewController>(navigation()->topViewController());
    }

    ui::TextView& textArea(FormMultiInputViewController& page) { return *uit::find<ui::TextView>(*page.view()); }

    std::shared_ptr<FormHostPage> host_;
    std::shared_ptr<FormMultiInputCell> cell_;
};

TEST_F(FormMultiInputTest, OpensWithTheRowsTextAndHandsBackOnDone)
{
    auto page = openRemark("旧的备注", false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "输入备注信息");
    EXPECT_EQ(page->placeholder(), "请输入备注信息...");
    EXPECT_EQ(textArea(*page).text(), "旧的备注");
    EXPECT_TRUE(textArea(*page).isFirstResponder()) << "the keyboard comes up at once";
    EXPECT_EQ(page->toolBar()->textCountLabel()->text(), "4/200");

    uit::typeText(textArea(*page), "，再加几个字 ");
    page->submitData();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), host_);
    EXPECT_EQ(host_->list->formData()->getFormValue("remark"), "旧的备注，再加几个字");
    EXPECT_EQ(cell_->value()->text(), "已输入10字");
}

TEST_F(FormMultiInputTest, DoneWritesToTheRowThatOpenedThePageThoughNothingElseHoldsIt)
{
    struct Case {
        const char* name;
        bool movesOn; // the list shows another row in the cell while the page is open
        const char* cellShows;
    };
    const Case cases[] = {
        { "the cell still shows the row", false, "已输入4字" },
        { "the cell moved on to another row", true, "" },
    };
    auto page = openRemark("", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!page) {
            host_->list->formData()->setString("", "remark");
            ASSERT_TRUE(uit::tap(*cell_->button()));
            settle();
            advance(kAnimationSeconds);
            page = std::dynamic_pointer_cast<FormMultiInputViewController>(navigation()->topViewController());
        }
        ASSERT_NE(page, nullptr);
        DataItemPtr note;
        if (c.movesOn) {
            auto section = host_->list->formSection();
            section->listData()->items()->clear();
            note = DataItem::create();
            setCellTitle(*note, "说明");
            setCellType(*note, 17);
            into(note, *section);
            host_->list->reloadData();
            host_->list->layoutIfNeeded();
            ASSERT_EQ(host_->list->cellForRowAtIndexPath({ 0, 0 }), cell_) << "the cell is reused";
            ASSERT_EQ(cell_->detail(), note);
        }
        uit::typeText(textArea(*page), "新的备注");
        page->submitData();
        advance(kAnimationSeconds);
        EXPECT_EQ(navigation()->topViewController(), host_);
        EXPECT_EQ(host_->list->formData()->getFormValue("remark"), "新的备注") << "the remark row got the text";
        if (note)
            EXPECT_EQ(cellValue(*note), "") << "the row shown now is left alone";
        EXPECT_EQ(cell_->value()->text(), c.cellShows);
        page.reset();
    }
}

TEST_F(FormMultiInputTest, ARequiredPageRefusesAnEmptyText)
{
    auto page = openRemark("", true);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->doneItem()->isEnabled()) << "enabled when the page opens";
    page->submitData();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page) << "nothing happens";
    ASSERT_TRUE(textArea(*page).becomeFirstResponder());
    uit::typeText(textArea(*page), "a");
    EXPECT_TRUE(page->doneItem()->isEnabled());
    uit::deleteBackward(textArea(*page));
    EXPECT_FALSE(page->doneItem()->isEnabled());
    uit::typeText(textArea(*page), "   ");
    EXPECT_FALSE(page->doneItem()->isEnabled()) << "spaces alone are empty";
}

TEST_F(FormMultiInputTest, SpacesOnlyComeBackEmptyWhenNotRequired)
{
    auto page = openRemark("有字", false);
    ASSERT_NE(page, nullptr);
    uit::deleteBackward(textArea(*page), 2);
    uit::typeText(textArea(*page), "   ");
    page->submitData();
    advance(kAnimationSeconds);
    EXPECT_EQ(host_->list->formData()->getFormValue("remark"), "");
    EXPECT_EQ(cell_->placeholder()->text(), "请输入");
    EXPECT_FALSE(cell_->placeholder()->isHidden());
}

TEST_F(FormMultiInputTest, TheLimitWarnsButTheWholeTextComesBack)
{
    auto page = openRemark("", false, 5);
    ASSERT_NE(page, nullptr);
    uit::typeText(textArea(*page), "一二三四五六七八");
    EXPECT_EQ(page->toolBar()->textCountLabel()->text(), "8/5");
    EXPECT_TRUE(page->toolBar()->textCountLabel()->isHighlighted());
    page->submitData();
    advance(kAnimationSeconds);
    EXPECT_EQ(host_->list->formData()->getFormValue("remark"), "一二三四五六七八");
}

TEST_F(FormMultiInputTest, GoingBackLeavesTheRowAlone)
{
    auto page = openRemark("原文", false);
    ASSERT_NE(page, nullptr);
    uit::typeText(textArea(*page), "改了");
    page->closeViewController();
    advance(kAnimationSeconds);
    EXPECT_EQ(host_->list->formData()->getFormValue("remark"), "原文");
    EXPECT_EQ(cell_->value()->text(), "已输入2字");
}

} // namespace
