// The course provider signed in against the stand-in: pictures of the course
// list in the provider's tab bar, a course's control panel, its preview, its
// orders and an order waiting for confirmation (build/dev/test-output/
// coursemanager/*.png), and an order confirmed through the real stack.

#include "teacher/pages/coursemanager/CourseListCell.h"
#include "teacher/pages/coursemanager/CourseListViewController.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelCell.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelView.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelViewController.h"
#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayView.h"
#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayViewController.h"
#include "teacher/pages/coursemanager/orders/MineOrdersViewController.h"
#include "teacher/pages/coursemanager/orders/OrderDetailViewController.h"
#include "teacher/pages/coursemanager/orders/OrdersListCell.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppOpenViewController.h"

#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormMultiEditCell.h"
#include "shared/form/view/FormView.h"
#include "shared/view/PhotoPageControlView.h"
#include "standin/StandinServer.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "kit/tips/Tips.h"

#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using namespace testing_support::demo;

class CourseConsoleGalleryTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "coursemanager", .goldenPrefix = "coursemanager_", .depth = 6 };

    CourseConsoleGalleryTest()
    {
        ui::testing::useQtText();
        useStandin();
    }

    ~CourseConsoleGalleryTest() override
    {
        Tips::hiddenAllTips();
        advance(2);
    }

    // Signs the provider in and opens the "课程" tab of the provider's tab bar.
    std::shared_ptr<CourseListViewController> openCourseTab()
    {
        EXPECT_TRUE(signIn(kProviderPhone));
        root_ = BaseViewController::create<AppOpenViewController>();
        window()->setRootViewController(root_);
        root_->onInitLoginCheck();
        advance(kAnimationSeconds);
        bar_ = std::dynamic_pointer_cast<AppHomeController>(root_->presentedViewController());
        EXPECT_TRUE(bar_) << "the provider has no school";
        if (!bar_)
            return nullptr;
        EXPECT_TRUE(ui::testing::tap(*bar_->tabBar()->tabs()[1]));
        advance(kAnimationSeconds);
        auto list = std::dynamic_pointer_cast<CourseListViewController>(
            bar_->tabItems()[1]->navController()->topViewController());
        EXPECT_TRUE(list);
        if (list) {
            EXPECT_TRUE(waitFor([&] { return loaded(list->listView()); }));
        }
        return list;
    }

    std::shared_ptr<ui::ViewController> tabTop() { return bar_->tabItems()[1]->navController()->topViewController(); }

    static bool loaded(const std::shared_ptr<ListView>& list)
    {
        auto section = list ? list->dataOfSection(0) : nullptr;
        return section && section->sectionStatus() == SectionDataStatusLoaded
            && section->listData()->getItemsCount() > 0;
    }

    template <class Cell> std::shared_ptr<Cell> rowWith(ListView& list, const std::string& shown)
    {
        list.layoutIfNeeded();
        for (auto& cell : ui::testing::findAll<Cell>(list)) {
            if (ui::testing::find<ui::Label>(*cell, shown))
                return cell;
        }
        return nullptr;
    }

    std::shared_ptr<AppOpenViewController> root_;
    std::shared_ptr<AppHomeController> bar_;
};

TEST_F(CourseConsoleGalleryTest, CourseListPanelPreviewAndOrders)
{
    auto list = openCourseTab();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->listView()->dataOfSection(0)->listData()->getItemsCount(), 5u);
    gallery_.take(*window(), *list->view(), "course_list");

    auto row = rowWith<CourseListCell>(*list->listView(), "少儿创意美术（周末班）");
    ASSERT_TRUE(row);
    ASSERT_TRUE(ui::testing::tap(*row));
    advance(kAnimationSeconds);
    auto panel = std::dynamic_pointer_cast<CourseControlPanelViewController>(tabTop());
    ASSERT_TRUE(panel);
    gallery_.take(*window(), *panel->view(), "control_panel");
    // The panel's pictures are drawn.
    auto shot = ui::testing::snapshot(*window());
    ASSERT_TRUE(shot);
    auto grid = panel->gridView()->convertRectTo(panel->gridView()->bounds(), window().get());
    EXPECT_GT(ui::testing::inkIn(*shot, grid, ui::Color::white()), 5000);

    panel->onTapItem(CourseControlPanelViewController::kEntryPreview);
    advance(kAnimationSeconds);
    auto preview = std::dynamic_pointer_cast<CourseDisplayViewController>(tabTop());
    ASSERT_TRUE(preview);
    ASSERT_TRUE(waitFor([&] { return preview->courseView()->courseImages() != nullptr; }));
    // The banner's pictures arrive from the service.
    waitFor([] { return false; }, 1.5);
    gallery_.take(*window(), *preview->view(), "preview");
    preview->closeViewController(false);
    advance(kAnimationSeconds);

    panel->onTapItem(CourseControlPanelViewController::kEntryOrders);
    advance(kAnimationSeconds);
    auto orders = std::dynamic_pointer_cast<MineOrdersViewController>(tabTop());
    ASSERT_TRUE(orders);
    ASSERT_TRUE(waitFor([&] { return loaded(orders->listView()); }));
    gallery_.take(*window(), *orders->view(), "orders");

    auto order = rowWith<OrdersListCell>(*orders->listView(), "李妈妈");
    ASSERT_TRUE(order);
    ASSERT_TRUE(ui::testing::tap(*order));
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(tabTop());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->formView() != nullptr; }));
    gallery_.take(*window(), *detail->view(), "order_detail");
}

TEST_F(CourseConsoleGalleryTest, AWaitingOrderIsConfirmedFromTheOrdersPage)
{
    auto list = openCourseTab();
    ASSERT_TRUE(list);
    auto row = rowWith<CourseListCell>(*list->listView(), "少儿创意美术（周末班）");
    ASSERT_TRUE(row);
    ASSERT_TRUE(ui::testing::tap(*row));
    advance(kAnimationSeconds);
    auto panel = std::dynamic_pointer_cast<CourseControlPanelViewController>(tabTop());
    ASSERT_TRUE(panel);
    panel->gridView()->layoutIfNeeded();
    auto ordersEntry = ui::testing::find<CourseControlPanelCell>(
        *panel->gridView(), [](CourseControlPanelCell& cell) { return cell.titleLabel().text() == "订单"; });
    ASSERT_TRUE(ordersEntry);
    ASSERT_TRUE(ui::testing::tap(*ordersEntry));
    advance(kAnimationSeconds);
    auto orders = std::dynamic_pointer_cast<MineOrdersViewController>(tabTop());
    ASSERT_TRUE(orders);
    ASSERT_TRUE(waitFor([&] { return loaded(orders->listView()); }));

    auto waiting = rowWith<OrdersListCell>(*orders->listView(), "李妈妈");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->orderStatus()->text(), "待确认");
    ASSERT_TRUE(ui::testing::tap(*waiting));
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(tabTop());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->bottomButtonView() != nullptr; }));
    // The provider's remark is the second-to-last row of the form.
    const int rows = int(detail->formView()->formSection()->listData()->getItemsCount());
    detail->formView()->scrollToRowAtIndexPath({ 0, rows - 2 }, ui::TableViewScrollPosition::Bottom, false);
    detail->formView()->layoutIfNeeded();
    auto remark = ui::testing::find<FormMultiEditCell>(
        *detail->formView(), [](FormMultiEditCell& cell) { return cell.textView()->isEditable(); });
    ASSERT_TRUE(remark);
    ASSERT_TRUE(ui::testing::typeText(*remark->textView(), "已安排周六上午班"));
    ASSERT_TRUE(ui::testing::tap(*ui::testing::find<ui::Button>(*detail->bottomButtonView(), "确认订单")));
    ASSERT_TRUE(waitFor([&] { return tabTop() == orders; }));
    EXPECT_EQ(testing_support::shownTip(), "订单已确认");

    // The stand-in keeps the decision, and the list shows it when it comes back.
    ASSERT_TRUE(waitFor([&] {
        auto cell = rowWith<OrdersListCell>(*orders->listView(), "李妈妈");
        return cell && cell->orderStatus()->text() == "已确认";
    }));
    for (const auto& stored : standin().recordsForTesting("courseOrders")) {
        if (stored->getString("id") != "6601")
            continue;
        EXPECT_EQ(stored->getInt("orderStatus"), 2);
        EXPECT_EQ(stored->getString("orgRemark"), "已安排周六上午班");
    }
}

} // namespace
