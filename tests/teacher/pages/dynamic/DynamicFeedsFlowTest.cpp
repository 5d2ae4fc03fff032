// The campus tab against the stand-in: a post's praise and comment made in
// its detail show in its list row, a praise from the row shows in the
// detail, and an activity's enrolment from the row.

#include "teacher/pages/dynamic/DynamicListViewCell.h"
#include "teacher/pages/dynamic/DynamicViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/pages/feeds/DynamicDetailView.h"
#include "shared/pages/feeds/DynamicDetailViewController.h"
#include "shared/view/RecipeButtonView.h"
#include "shared/view/ShareNiceCommentButtonView.h"
#include "shared/view/TabSliderItem.h"
#include "shared/view/TabSliderView.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

class DynamicFeedsFlowTest : public testing_support::PageTest {
protected:
    DynamicFeedsFlowTest()
    {
        useStandin();
        signIn(testing_support::demo::kTeacherWangPhone);
        tab = BaseViewController::create<DynamicViewController>();
        navigation()->pushViewController(tab, false);
        settle();
        advance(kAnimationSeconds);
    }

    static std::size_t rowsOf(const std::shared_ptr<ListView>& list)
    {
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->listData() ? section->listData()->getItemsCount() : 0;
    }
    std::shared_ptr<DynamicListViewCell> rowOf(ListView& list, const DataItemPtr& record)
    {
        list.layoutIfNeeded();
        return ui::testing::find<DynamicListViewCell>(
            list, [&record](DynamicListViewCell& cell) { return cell.detail() == record; });
    }

    std::shared_ptr<DynamicViewController> tab;
};

TEST_F(DynamicFeedsFlowTest, PraiseAndCommentInTheDetailShowInTheListRow)
{
    auto list = tab->dynamicListView();
    ASSERT_TRUE(waitFor([&] { return rowsOf(list) == 3; }));
    auto record = list->dataOfIndexPath({ 0, 0 });
    ASSERT_EQ(record->getString("id"), "6001");
    const int praises = record->getInt("praiseCount");
    const int comments = record->getInt("commentCount");

    tab->selectedIndexPath(*list, { 0, 0 });
    settle();
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<DynamicDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->item(), record) << "the detail and the row share the record";
    ASSERT_TRUE(waitFor([&] { return detail->detailView() && detail->dataResult(); }));

    auto bar = detail->detailView()->buttonView();
    ASSERT_TRUE(ui::testing::tap(*bar->addnice()));
    ASSERT_TRUE(waitFor([&] { return detail->detailView()->dynamicData()->getBool("praiseStatus"); }));
    EXPECT_EQ(detail->detailView()->buttonView()->addnice()->text(), std::to_string(praises + 1));
    EXPECT_TRUE(detail->detailView()->buttonView()->addnice()->highlighted());

    detail->onSubmit("为孩子们骄傲！");
    ASSERT_TRUE(waitFor([&] { return record->getInt("commentCount") == comments + 1; }));
    ASSERT_TRUE(waitFor([&] { return !detail->refrashCommentListView(); }));

    detail->closeViewController(false);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(record->getInt("praiseCount"), praises + 1);
    EXPECT_TRUE(record->getBool("praiseStatus"));
    EXPECT_EQ(record->getInt("commentCount"), comments + 1);
    // The row shows what the detail wrote the next time its list draws it.
    list->reloadData();
    auto row = rowOf(*list, record);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buttonView()->addnice()->text(), std::to_string(praises + 1));
    EXPECT_TRUE(row->buttonView()->addnice()->highlighted());
    EXPECT_EQ(row->buttonView()->addcomment()->text(), std::to_string(comments + 1));
}

TEST_F(DynamicFeedsFlowTest, APraiseFromTheRowShowsInTheDetail)
{
    auto list = tab->dynamicListView();
    ASSERT_TRUE(waitFor([&] { return rowsOf(list) == 3; }));
    auto record = list->dataOfIndexPath({ 0, 1 });
    auto row = rowOf(*list, record);
    ASSERT_TRUE(row);
    const int praises = record->getInt("praiseCount");
    ASSERT_TRUE(ui::testing::tap(*row->buttonView()->addnice()));
    ASSERT_TRUE(waitFor([&] { return record->getBool("praiseStatus"); }));
    EXPECT_EQ(record->getInt("praiseCount"), praises + 1);
    row = rowOf(*list, record);
    EXPECT_EQ(row->buttonView()->addnice()->text(), std::to_string(praises + 1));

    auto detail = openWith(
        [&] { return DynamicDetailViewController::openDynamicDetailViewControllerWithType(shownPage(), 1, record); });
    ASSERT_TRUE(waitFor([&] { return detail->detailView() != nullptr; }));
    EXPECT_TRUE(detail->detailView()->buttonView()->addnice()->highlighted()) << "the server knows who praised";
    EXPECT_EQ(detail->detailView()->buttonView()->addnice()->text(), std::to_string(praises + 1));
}

TEST_F(DynamicFeedsFlowTest, EnrolmentFromTheRowAsksFirstThenOpensTheChatButton)
{
    ASSERT_TRUE(ui::testing::tap(*tab->tabSliderView()->tabViewArr()[1]));
    settle();
    auto list = tab->activityListView();
    ASSERT_TRUE(waitFor([&] { return rowsOf(list) == 2; }));
    auto record = list->dataOfIndexPath({ 0, 0 });
    ASSERT_EQ(record->getString("status"), "1");
    auto row = rowOf(*list, record);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->addjoin()->isHidden());
    row->onJoin();
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "确认参加吗？");
    confirm->clickedButtonAtIndex(0);
    ASSERT_TRUE(waitFor([&] { return record->getString("status") == "2"; }));
    EXPECT_FALSE(record->getString("groupId").empty());
    row = rowOf(*list, record);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->addjoin()->isHidden());
}

} // namespace
