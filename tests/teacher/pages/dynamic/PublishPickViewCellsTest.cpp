// The two panes' rows of the publishing area's pick list, which no page
// lists: the check box follows "checked" and the text turns green while the
// record is "focused".

#include "teacher/pages/dynamic/PublishPickViewLeftCell.h"
#include "teacher/pages/dynamic/PublishPickViewRightCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/image/ImageBtn.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class PublishPickViewCellsTest : public testing_support::PageTest {
protected:
    // A list of `width` whose rows are of class T, holding three records.
    template <class T> std::shared_ptr<ListView> listOf(double width)
    {
        auto list = ListView::create({ 0, 0, width, 200 });
        auto section = SectionData::sectionWithListView(list, DataTableCell::cls<T>());
        section->listData()->addItem(DataItem::fromDictionary({ { "value", "全园" }, { "checked", true } }));
        section->listData()->addItem(DataItem::fromDictionary({ { "value", "大班" }, { "focused", true } }));
        section->listData()->addItem(DataItem::fromDictionary(
            { { "value", "一年级(1)班家长与老师" }, { "checked", true }, { "focused", true } }));
        section->setSectionStatus(SectionDataStatusLoaded);
        window()->addSubview(list);
        list->reloadData();
        list->layoutIfNeeded();
        return list;
    }

    template <class T> void expectRows(double width)
    {
        auto list = listOf<T>(width);
        struct Expected {
            int row;
            bool checked;
            std::uint32_t colour;
        };
        const double line = ui::Font::systemFont(12).lineHeight();
        for (const auto& e :
            { Expected { 0, true, 0xFF333333 }, Expected { 1, false, 0xFF00D186 }, Expected { 2, true, 0xFF00D186 } }) {
            SCOPED_TRACE(e.row);
            auto cell = std::dynamic_pointer_cast<T>(list->cellForRowAtIndexPath({ 0, e.row }));
            ASSERT_TRUE(cell);
            EXPECT_DOUBLE_EQ(cell->frame().height(), 44);
            EXPECT_EQ(cell->checkBox()->frame(), (ui::Rect { 10, 14, 16, 16 }));
            EXPECT_EQ(cell->checkBox()->image(),
                e.checked ? ImageBtn::icon_check_box_select() : ImageBtn::icon_check_box_normal());
            EXPECT_EQ(cell->valueLabel()->frame(), (ui::Rect { 31, (44 - line) / 2, width - 16 - 15, line }));
            EXPECT_EQ(cell->valueLabel()->textColor().argb(), e.colour);
            EXPECT_EQ(cell->valueLabel()->numberOfLines(), 1);
        }
        list->removeFromSuperview();
    }
};

TEST_F(PublishPickViewCellsTest, BothPanesShowTheTickAndTheFocus)
{
    expectRows<PublishPickViewLeftCell>(120);
    expectRows<PublishPickViewRightCell>(255);
    EXPECT_EQ(PublishPickViewRightCell().className(), "PublishPickViewRightCell");
}

TEST_F(PublishPickViewCellsTest, Picture)
{
    ui::testing::useQtText();
    auto left = listOf<PublishPickViewLeftCell>(120);
    auto right = listOf<PublishPickViewRightCell>(255);
    right->setFrame({ 120, 0, 255, 200 });
    right->layoutIfNeeded();
    auto pane = ui::View::create({ 0, 0, 375, 140 });
    pane->setBackgroundColor(ui::Color::white());
    pane->addSubview(left);
    pane->addSubview(right);
    EXPECT_FALSE(ui::testing::renderPng(*pane, "dynamic/publish_pick_rows").empty());
}

} // namespace
