// The provider's course from nothing to a confirmed order, through the real
// stack: the provider signs in, creates a course in the three wizard steps
// with two pictures from the album, publishes it, finds it in the course
// list, and confirms an order a parent placed for it from the orders page.

#include "teacher/pages/coursemanager/CourseListCell.h"
#include "teacher/pages/coursemanager/CourseListViewController.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelCell.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelView.h"
#include "teacher/pages/coursemanager/coursecontrolpanel/CourseControlPanelViewController.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseBussinessViewController.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseCategoryViewController.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyStep1View.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyStep2View.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyStep3View.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyViewController.h"
#include "teacher/pages/coursemanager/orders/MineOrdersViewController.h"
#include "teacher/pages/coursemanager/orders/OrderDetailViewController.h"
#include "teacher/pages/coursemanager/orders/OrdersListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/form/cell/FormMultiEditCell.h"
#include "shared/form/cell/FormMultiImageCell.h"
#include "shared/form/cell/FormMultiInputCell.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/pages/FormMultiInputViewController.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/ImageAddGridView.h"
#include "shared/pages/dict/AssociateDictViewController.h"
#include "standin/StandinServer.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "shared/pages/media/MediaTestSupport.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <httplib.h>

#include <string>

namespace {

namespace uit = ui::testing;
using namespace testing_support::demo;

class CourseWizardFlowTest : public testing_support::PageTest {
protected:
    CourseWizardFlowTest()
    {
        useStandin();
        signIn(kProviderPhone);
    }
    ~CourseWizardFlowTest() override { advance(3); }

    static int rowOf(FormView& form, const std::string& key)
    {
        auto rows = form.formSection()->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            if (DataItemFormData::formKey(*rows->getItem(i)) == key)
                return int(i);
        return -1;
    }
    template <class Cell> std::shared_ptr<Cell> cellOf(FormView& form, const std::string& key)
    {
        const int row = rowOf(form, key);
        EXPECT_GE(row, 0) << key;
        form.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Middle, false);
        form.layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(form.cellForRowAtIndexPath({ 0, row }));
    }
    void tapRow(FormView& form, const std::string& key)
    {
        auto cell = cellOf<ui::TableViewCell>(form, key);
        ASSERT_TRUE(cell) << key;
        ASSERT_TRUE(uit::tap(*cell)) << key;
        settle();
        advance(kAnimationSeconds);
    }
    void typeInto(FormView& form, const std::string& key, const std::string& text)
    {
        auto cell = cellOf<FormTitleInputCell>(form, key);
        ASSERT_TRUE(cell) << key;
        ASSERT_TRUE(uit::typeText(*cell->input(), text)) << key;
        cell->input()->resignFirstResponder();
    }
    void typeLongText(FormView& form, const std::string& key, const std::string& text)
    {
        auto cell = cellOf<FormMultiInputCell>(form, key);
        ASSERT_TRUE(cell) << key;
        ASSERT_TRUE(uit::tap(*cell->button()));
        settle();
        advance(kAnimationSeconds);
        auto input = std::dynamic_pointer_cast<FormMultiInputViewController>(top());
        ASSERT_TRUE(input);
        ASSERT_TRUE(uit::typeText(*uit::find<ui::TextView>(*input->view()), text));
        ASSERT_TRUE(uit::tap(*input->doneItem()->customView()));
        settle();
        advance(kAnimationSeconds);
    }
    void pickFirstEntry(CourseDictColumnsViewController& page, int group, int entry)
    {
        ASSERT_TRUE(waitFor([&] { return page.leftListView() != nullptr; }));
        ASSERT_TRUE(uit::tapRow(*page.leftListView(), group));
        ASSERT_TRUE(PageTest::tapRow(*page.rightListView(), entry));
    }
    template <class Cell> std::shared_ptr<Cell> rowWithText(ListView& list, const std::string& text)
    {
        list.layoutIfNeeded();
        for (int row = 0; row < list.numberOfRowsInSection(0); ++row) {
            list.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Middle, false);
            list.layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<Cell>(list.cellForRowAtIndexPath({ 0, row }));
            if (cell && uit::find<ui::Label>(*cell, text))
                return cell;
        }
        return nullptr;
    }
};

TEST_F(CourseWizardFlowTest, ACourseIsCreatedWithTwoPicturesPublishedListedAndItsOrderConfirmed)
{
    auto list = open<CourseListViewController>(true);
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->listData()->getItemsCount() > 0; }));

    // The add button opens the wizard, which asks the service for a new course.
    ASSERT_TRUE(uit::tapRightBar(*list));
    auto wizard = pushed<CourseModifyViewController>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(waitFor([&] { return wizard->steps().size() == 3; }));
    const std::string courseId = wizard->courseId();
    ASSERT_FALSE(courseId.empty());

    // Step 1: two pictures from the album, the texts, the two choosers.
    auto step1 = std::dynamic_pointer_cast<CourseModifyStep1View>(wizard->steps()[0]);
    auto form1 = step1->formView();
    auto images = cellOf<FormMultiImageCell>(*form1, "images");
    ASSERT_TRUE(images);
    auto picked = DataItemArray::create();
    picked->addObject(MediaItem::withPicture(media_testing::scene(800, 600, 1)));
    picked->addObject(MediaItem::withPicture(media_testing::scene(800, 600, 2)));
    images->gridView()->precessMultiImage(picked);
    ASSERT_TRUE(waitFor([&] { return wizard->courseData()->getDataItemArray("pic")->size() == 2; }, 10));
    typeInto(*form1, "branchName", "张江校区");
    tapRow(*form1, "businessName");
    auto businesses = std::dynamic_pointer_cast<ChooseBussinessViewController>(top());
    ASSERT_TRUE(businesses);
    pickFirstEntry(*businesses, 0, 2);
    advance(kAnimationSeconds);
    tapRow(*form1, "categoryName");
    auto categories = std::dynamic_pointer_cast<ChooseCategoryViewController>(top());
    ASSERT_TRUE(categories);
    pickFirstEntry(*categories, 0, 3);
    ASSERT_TRUE(uit::tapRightBar(*categories));
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(top(), wizard);
    typeInto(*form1, "title", "少儿舞蹈启蒙");
    typeLongText(*form1, "courseDesc", "四到六岁的舞蹈启蒙课，练习节奏感和身体协调。");
    ASSERT_TRUE(uit::tap(*step1->nextButton()));
    ASSERT_TRUE(waitFor([&] { return wizard->stepIndex() == 1; }));
    advance(1);

    // Step 2: price, hours, telephone, how lessons are held, place and notes.
    auto step2 = std::dynamic_pointer_cast<CourseModifyStep2View>(wizard->steps()[1]);
    auto form2 = step2->formView();
    typeInto(*form2, "price", "1680");
    typeInto(*form2, "classHour", "24");
    typeInto(*form2, "phone", "021-50801234");
    tapRow(*form2, "type");
    auto sheet = uit::find<ui::ActionSheet>(*window());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(uit::tap(*sheet->buttonAtIndex(1)));
    advance(kAnimationSeconds);
    tapRow(*form2, "address");
    auto places = std::dynamic_pointer_cast<AssociateDictViewController>(top());
    ASSERT_TRUE(places);
    ASSERT_TRUE(uit::typeText(*places->input(), "上海市浦东新区张江路100号"));
    settle();
    ASSERT_TRUE(uit::tap(*places->doneButton()->customView()));
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(top(), wizard);
    typeLongText(*form2, "remark", "请穿舞蹈鞋，提前十分钟到。");
    ASSERT_TRUE(uit::tap(*step2->nextButton()));
    ASSERT_TRUE(waitFor([&] { return wizard->stepIndex() == 2; }));

    // Step 3: the preview loads, then the course is published.
    auto step3 = std::dynamic_pointer_cast<CourseModifyStep3View>(wizard->steps()[2]);
    ASSERT_TRUE(waitFor([&] { return step3->saveButton()->isEnabled(); }));
    advance(1);
    ASSERT_TRUE(uit::tap(*step3->saveButton()));
    ASSERT_TRUE(waitFor([&] { return top() == list; }));

    for (const auto& course : standin().recordsForTesting("courses")) {
        if (course->getString("id") != courseId)
            continue;
        EXPECT_EQ(course->getString("title"), "少儿舞蹈启蒙");
        EXPECT_EQ(course->getString("businessName"), "张江");
        EXPECT_EQ(course->getString("categoryName"), "舞蹈");
        EXPECT_EQ(course->getString("price"), "1680");
        EXPECT_EQ(course->getString("type"), "2");
        EXPECT_EQ(course->getString("address"), "上海市浦东新区张江路100号");
        EXPECT_EQ(course->getString("tryAudition"), "0");
        EXPECT_EQ(course->getDataItemArray("pic")->size(), 2u);
        EXPECT_EQ(course->getInt("status"), 2);
    }

    // The list came back stale and reloaded: the new course is running.
    std::shared_ptr<CourseListCell> row;
    ASSERT_TRUE(waitFor([&] {
        row = rowWithText<CourseListCell>(*list->listView(), "少儿舞蹈启蒙");
        return row && uit::find<ui::Label>(*row, "投放中");
    }));

    // A parent orders the course.
    httplib::Client client("127.0.0.1", standin().port());
    auto parent = client.Post(
        "/1/user/login.do", httplib::Params { { "phone", kHeadmasterPhone }, { "password", kDemoPassword } });
    ASSERT_TRUE(parent);
    auto parentUser = DataResult::fromJSONString(parent->body)->detailinfo();
    auto ordered = client.Post("/1/order/saveOrder.do",
        httplib::Params { { "id", courseId }, { "userNickName", "王妈妈" }, { "userPhone", "13900005001" },
            { "orderType", "1" }, { "userRemark", "想报周六班" }, { "userId", parentUser->getString("userId") },
            { "userToken", parentUser->getString("userToken") } });
    ASSERT_TRUE(ordered);
    ASSERT_FALSE(DataResult::fromJSONString(ordered->body)->hasError()) << ordered->body;

    // The provider confirms it from the course's orders page.
    ASSERT_TRUE(uit::tap(*row));
    advance(kAnimationSeconds);
    auto panel = std::dynamic_pointer_cast<CourseControlPanelViewController>(top());
    ASSERT_TRUE(panel);
    panel->gridView()->layoutIfNeeded();
    auto ordersEntry = uit::find<CourseControlPanelCell>(
        *panel->gridView(), [](CourseControlPanelCell& cell) { return cell.titleLabel().text() == "订单"; });
    ASSERT_TRUE(ordersEntry);
    ASSERT_TRUE(uit::tap(*ordersEntry));
    advance(kAnimationSeconds);
    auto orders = std::dynamic_pointer_cast<MineOrdersViewController>(top());
    ASSERT_TRUE(orders);
    std::shared_ptr<OrdersListCell> order;
    ASSERT_TRUE(
        waitFor([&] { return (order = rowWithText<OrdersListCell>(*orders->listView(), "王妈妈")) != nullptr; }));
    ASSERT_TRUE(uit::tap(*order));
    advance(kAnimationSeconds);
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->bottomButtonView() != nullptr; }));
    const int rows = int(detail->formView()->formSection()->listData()->getItemsCount());
    detail->formView()->scrollToRowAtIndexPath({ 0, rows - 2 }, ui::TableViewScrollPosition::Bottom, false);
    detail->formView()->layoutIfNeeded();
    auto remark = uit::find<FormMultiEditCell>(
        *detail->formView(), [](FormMultiEditCell& cell) { return cell.textView()->isEditable(); });
    ASSERT_TRUE(remark);
    ASSERT_TRUE(uit::typeText(*remark->textView(), "已安排周六上午班"));
    ASSERT_TRUE(uit::tap(*uit::find<ui::Button>(*detail->bottomButtonView(), "确认订单")));
    ASSERT_TRUE(waitFor([&] { return top() == orders; }));
    ASSERT_TRUE(waitFor([&] {
        auto cell = rowWithText<OrdersListCell>(*orders->listView(), "王妈妈");
        return cell && uit::find<ui::Label>(*cell, "已确认");
    }));
    bool confirmed = false;
    for (const auto& stored : standin().recordsForTesting("courseOrders")) {
        if (stored->getString("userNickName") == "王妈妈" && stored->getInt("orderStatus") == 2)
            confirmed = stored->getString("orgRemark") == "已安排周六上午班";
    }
    EXPECT_TRUE(confirmed);
}

} // namespace
