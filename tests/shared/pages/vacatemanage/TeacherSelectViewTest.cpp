// The class leave notes' two spare components, shown by no page: the teacher
// picker over the dimmed screen and the picker row.

#include "shared/pages/vacatemanage/TeacherSelectView.h"
#include "shared/pages/vacatemanage/SelectorPickerListCell.h"
#include "shared/pages/vacatemanage/TeacherSelectViewDelegate.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/api/ApiPaths.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// Keeps what the picker reports instead of acting on it, so a test can count the taps and look at
// the records afterwards.
class TeacherPickRecorder : public TeacherSelectViewDelegate {
public:
    void onTransformClassView(TeacherSelectView&, const DataItemPtr& pickedItem) override
    {
        picked.push_back(pickedItem);
    }
    // Grows by one entry for each call, oldest first; empty means that no tap has been reported.
    std::vector<DataItemPtr> picked;
};

// The second teacher, 陈老师, becomes row 1, which the tap test picks. Both texts are the same in
// "realName" and "value", so a check on either key tells the two teachers apart.
constexpr const char* kTeachers = R"({"result":true,"items":[
    {"id":"10002","realName":"王老师","value":"王老师"},
    {"id":"10003","realName":"陈老师","value":"陈老师"}]})";

class TeacherSelectViewTest : public testing_support::PageTest {
protected:
    // Runs before a picker exists, because creating one already sends the teacher request and
    // showing it needs the window.
    TeacherSelectViewTest()
    {
        signIn();
        navigation();
    }
    // Returns while the teacher request is still unanswered, so the loading view is visible and
    // listView() is null. Each test then chooses the answer through answerLatest() and settles
    // again before it looks at the result.
    std::shared_ptr<TeacherSelectView> showPicker()
    {
        auto picker = TeacherSelectView::create(recorder_);
        picker->show();
        settle();
        return picker;
    }

    std::shared_ptr<TeacherPickRecorder> recorder_ = std::make_shared<TeacherPickRecorder>();
};

TEST_F(TeacherSelectViewTest, TheTeachersComeInAListAndATapTellsTheOwnerWithoutClosing)
{
    auto picker = showPicker();
    EXPECT_EQ(picker->superview(), window().get());
    EXPECT_EQ(picker->frame(), ui::Screen::bounds());
    EXPECT_EQ(picker->maskView()->frame(), ui::Screen::bounds());
    EXPECT_EQ(picker->maskView()->backgroundColor().argb(), 0x99000000u);
    EXPECT_FALSE(picker->loadingView()->isHidden());
    EXPECT_EQ(picker->loadingView()->superview(), picker->maskView().get());
    EXPECT_EQ(picker->loadingView()->frame().size.width, ui::Screen::kWidth);
    // The list is built only once teachers have arrived, so code that uses listView() must expect
    // null until then.
    EXPECT_EQ(picker->listView(), nullptr);
    ASSERT_EQ(service().sent(ApiPath::leave::getTeacherList).size(), 1u) << "asked for at creation";

    ASSERT_TRUE(service().answerLatest(ApiPath::leave::getTeacherList, DataResult::fromJSONString(kTeachers)));
    settle();
    EXPECT_TRUE(picker->loadingView()->isHidden());
    ASSERT_TRUE(picker->listView());
    auto& list = *picker->listView();
    const double w = ui::Screen::kWidth;
    const double h = ui::Screen::kHeight;
    // The list stands in the middle: a fifth of the width is left on both sides of its 0.6, and a
    // quarter of the height above and below its half. A width of 320 would give 64 + 192 + 64.
    EXPECT_EQ(list.frame(), (ui::Rect { w / 5, h * 0.25, w * 0.6, h * 0.5 }));
    EXPECT_EQ(list.backgroundColor(), ui::Color::red());
    EXPECT_TRUE(list.isScrollEnabled());
    ASSERT_EQ(list.dataOfSection(0)->listData()->getItemsCount(), 2u);

    list.layoutIfNeeded();
    // The path is section first, then row, so { 0, 1 } is the second teacher. The assertion below
    // must hold before the row is dereferenced for the tap.
    auto row = list.cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(row);
    ASSERT_TRUE(ui::testing::tap(*row));
    ASSERT_EQ(recorder_->picked.size(), 1u);
    EXPECT_EQ(recorder_->picked[0]->getString("realName"), "陈老师");
    EXPECT_EQ(picker->superview(), window().get()) << "the picker stays open";
    // A tap on a row only informs the delegate, so the picker leaves the window here by an
    // explicit call.
    picker->close();
    EXPECT_FALSE(picker->superview());
}

TEST_F(TeacherSelectViewTest, ATouchOnTheDimmedScreenClosesAndAFailedListChangesNothing)
{
    auto picker = showPicker();
    // An answer with "result" false takes the failure path: no list is built and the loading view
    // stays visible, although isLoading() already reports that the request has ended. Closing by
    // touch has to work in this state too.
    ASSERT_TRUE(service().answerLatest(
        ApiPath::leave::getTeacherList, DataResult::fromJSONString(R"({"result":false,"message":"服务器繁忙"})")));
    settle();
    EXPECT_EQ(picker->listView(), nullptr);
    EXPECT_FALSE(picker->loadingView()->isHidden());
    EXPECT_FALSE(picker->isLoading());

    ui::testing::tapAt(*window(), { 20, 40 });
    EXPECT_FALSE(picker->superview()) << "a touch on the dimmed screen closes";
}

// The list lies over the dimmed screen, so a touch inside its frame must not count as a touch on
// the mask, even where no row is.
TEST_F(TeacherSelectViewTest, ATouchOnTheListKeepsThePickerOpen)
{
    auto picker = showPicker();
    ASSERT_TRUE(service().answerLatest(ApiPath::leave::getTeacherList, DataResult::fromJSONString(kTeachers)));
    settle();
    ASSERT_TRUE(picker->listView());
    // Below the rows, still inside the list.
    ui::testing::tapAt(
        *window(), picker->listView()->convertPointTo({ 10, picker->listView()->frame().height() - 10 }, nullptr));
    // The touch was 10 above the list's lower edge, beneath the two rows. It therefore neither
    // closes the picker nor reports a teacher.
    EXPECT_EQ(picker->superview(), window().get());
    EXPECT_TRUE(recorder_->picked.empty());
    ui::testing::useQtText();
    // Only asks that a picture comes out; its content is not compared with anything.
    EXPECT_FALSE(ui::testing::renderPng(*window(), "vacatemanage/teacher_select").empty());
    picker->close();
}

TEST_F(TeacherSelectViewTest, ThePickerRowCentresTheValueOverASeparator)
{
    auto list = ListView::create({ 0, 0, 320, 400 });
    auto section = SectionData::sectionWithListView(list, DataTableCell::cls<SelectorPickerListCell>());
    // The section is filled and marked as loaded by hand, since no request runs here that would do
    // it.
    section->listData()->addItem(DataItem::fromDictionary({ { "value", "一年级(1)班" } }));
    section->setSectionStatus(SectionDataStatusLoaded);
    list->reloadData();
    list->layoutIfNeeded();
    // The cast gives null for a cell of another class, so the assertion also proves that the
    // section made the row from SelectorPickerListCell.
    auto cell = std::dynamic_pointer_cast<SelectorPickerListCell>(list->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // The row height follows the font: one line plus 10 above and 10 below. With a line of 18 the
    // row would be 38 high and the label's middle would lie at 19.
    const double line = ui::Font::systemFont(15).lineHeight();
    EXPECT_DOUBLE_EQ(cell->frame().height(), line + 20);
    auto label = cell->valueLabel()->frame();
    EXPECT_EQ(cell->valueLabel()->text(), "一年级(1)班");
    EXPECT_NEAR(label.midX(), 160, 0.5);
    EXPECT_NEAR(label.midY(), (line + 20) / 2, 0.5);
    auto separator = cell->separator()->frame();
    // An inset of 10 on both sides of the 320 wide list leaves 300 for the separator.
    EXPECT_DOUBLE_EQ(separator.x(), 10);
    EXPECT_DOUBLE_EQ(separator.width(), 300);
    EXPECT_DOUBLE_EQ(separator.y(), label.maxY() + 10);
}

} // namespace
