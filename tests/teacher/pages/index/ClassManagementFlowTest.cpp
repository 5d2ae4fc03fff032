// The headmaster's class management through the real stack: taps in the page
// tree, requests over loopback to the stand-in, the stand-in's answers on the
// next pages. School, class, the class detail with its children; a child
// moved to another class, which lists it afterwards; each operation's
// refusal shown as the stand-in's message.

#include "teacher/pages/index/ClassDetailGridViewCell.h"
#include "teacher/pages/index/ClassDetailGrirdView.h"
#include "teacher/pages/index/ClassDetailViewController.h"
#include "teacher/pages/index/ClassManagementViewController.h"
#include "teacher/pages/index/classdetailbtn/AddChildViewController.h"
#include "teacher/pages/index/classdetailbtn/TransFormClassCell.h"
#include "teacher/pages/index/classdetailbtn/TransformClassView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/childrenselector/ClassCollectionViewCell.h"
#include "shared/pages/childrenselector/MultiLayerCollectionView.h"
#include "shared/pages/childrenselector/SchoolCollectionViewCell.h"
#include "shared/view/ButtonGroupItem.h"
#include "shared/view/ButtonGroupView.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include "kit/data/model/DataResult.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::shownTip;
using namespace testing_support::demo;

class ClassManagementFlowTest : public testing_support::PageTest {
protected:
    ClassManagementFlowTest()
    {
        useStandin();
        signIn(kHeadmasterPhone);
    }

    template <class Cell> std::shared_ptr<Cell> tileNamed(MultiLayerCollectionView& grid, const std::string& name)
    {
        grid.layoutIfNeeded();
        return ui::testing::find<Cell>(
            grid, [&](Cell& cell) { return ui::testing::find<ui::Label>(cell, name) != nullptr; });
    }

    std::shared_ptr<ClassDetailGridViewCell> childTile(ClassDetailViewController& page, const std::string& name)
    {
        auto& grid = *page.classDetailGrirdView();
        grid.layoutIfNeeded();
        return ui::testing::find<ClassDetailGridViewCell>(
            grid, [&](ClassDetailGridViewCell& cell) { return cell.nameLabel()->text() == name; });
    }

    std::shared_ptr<ClassDetailViewController> detailOnTop()
    {
        return std::dynamic_pointer_cast<ClassDetailViewController>(navigation()->topViewController());
    }

    bool showsClass(const std::shared_ptr<ClassDetailViewController>& page, const std::string& title)
    {
        return page && page->title() == title && page->classDetailGrirdView()->items()->size() > 0;
    }

    void tapAction(ClassDetailViewController& page, const std::string& title)
    {
        auto button = ui::testing::find<ButtonGroupItem>(
            *page.editBtns(), [&](ButtonGroupItem& b) { return b.text() == title; });
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(ui::testing::tap(*button)) << title;
        settle();
    }

    void confirmOK()
    {
        auto dialog = UIConfirmView::currentConfirm();
        ASSERT_TRUE(dialog);
        dialog->clickedButtonAtIndex(0);
    }
};

TEST_F(ClassManagementFlowTest, PickSchoolClassAndChildThenTransferTheChild)
{
    auto picker = openWith([] {
        return BaseViewController::showBaseViewControllerWithNavBar<ClassManagementViewController>(shownPage());
    });
    EXPECT_EQ(picker->title(), "学生档案");
    ASSERT_TRUE(
        waitFor([&] { return picker->schoolItems()->size() == 2 && !picker->schoolCollectionView()->isHidden(); }));

    auto kindergarten = tileNamed<SchoolCollectionViewCell>(*picker->schoolCollectionView(), "青禾实验幼儿园");
    ASSERT_TRUE(kindergarten);
    ASSERT_TRUE(ui::testing::tap(*kindergarten));
    ASSERT_TRUE(waitFor([&] { return !picker->classCollectionView()->isHidden(); }));
    auto bigOne = tileNamed<ClassCollectionViewCell>(*picker->classCollectionView(), "大一班");
    ASSERT_TRUE(bigOne);
    EXPECT_EQ(bigOne->classCount()->text(), "(6人)");
    ASSERT_TRUE(ui::testing::tap(*bigOne));
    settle();
    advance(kAnimationSeconds);

    // The class detail with its children.
    auto detail = detailOnTop();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return showsClass(detail, "大一班(大班)"); }));
    advance(0.3);
    const std::string child = detail->classDetailGrirdView()->items()->getItem(0)->getString("childName");
    ASSERT_FALSE(child.empty());
    ASSERT_TRUE(childTile(*detail, child));

    // Edit, tick the child, move it to 大二班.
    ASSERT_TRUE(ui::testing::tap(*detail->btnEdit()));
    ASSERT_TRUE(ui::testing::tap(*childTile(*detail, child)));
    tapAction(*detail, "转班");
    auto overlay = detail->transFormClassView();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(waitFor([&] { return overlay->listView() != nullptr; }));
    overlay->listView()->layoutIfNeeded();
    auto target = ui::testing::find<TransFormClassCell>(
        *overlay->listView(), [](TransFormClassCell& row) { return row.classLabel()->text() == "大二班"; });
    ASSERT_TRUE(target);
    ASSERT_TRUE(ui::testing::tap(*target));
    settle();
    confirmOK();
    ASSERT_TRUE(waitFor([&] { return shownTip() == "转班成功。"; }, 5));
    ASSERT_TRUE(waitFor([&] { return detail->classDetailGrirdView()->items()->size() == 5; }));
    EXPECT_FALSE(childTile(*detail, child));
    EXPECT_FALSE(overlay->superview());

    // Back on the classes (once the tip has gone): 大二班 now lists the child.
    advance(5);
    detail->closeViewController(false);
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), picker);
    auto bigTwo = tileNamed<ClassCollectionViewCell>(*picker->classCollectionView(), "大二班");
    ASSERT_TRUE(bigTwo);
    ASSERT_TRUE(ui::testing::tap(*bigTwo));
    settle();
    advance(kAnimationSeconds);
    auto other = detailOnTop();
    ASSERT_TRUE(waitFor([&] { return showsClass(other, "大二班(大班)"); }));
    advance(0.3);
    EXPECT_EQ(other->classDetailGrirdView()->items()->size(), 6u);
    EXPECT_TRUE(childTile(*other, child));
}

TEST_F(ClassManagementFlowTest, RemoveAndUpgradeShowOnTheNextReadAndRefusalsShowTheirMessage)
{
    auto detail = openWith(
        [] { return ClassDetailViewController::openClassDetailViewController(shownPage(), "303", "二年级(1)班"); });
    ASSERT_TRUE(waitFor([&] { return showsClass(detail, "二年级(1)班(二年级)"); }));
    advance(0.3);
    ASSERT_EQ(detail->classDetailGrirdView()->items()->size(), 8u);
    ASSERT_TRUE(ui::testing::tap(*detail->btnEdit()));

    // Remove a child and a teacher.
    ASSERT_TRUE(ui::testing::tap(*childTile(*detail, "孙沐阳")));
    detail->selectedIndexPath(*detail->listView(), { 0, 1 });
    tapAction(*detail, "移除");
    confirmOK();
    ASSERT_TRUE(waitFor([&] { return shownTip() == "移除成功"; }, 5));
    ASSERT_TRUE(waitFor([&] { return detail->classDetailGrirdView()->items()->size() == 7; }));
    advance(0.3);
    EXPECT_FALSE(childTile(*detail, "孙沐阳"));
    EXPECT_EQ(detail->listView()->dataOfSection(0)->listData()->getItemsCount(), 1u);

    // Upgrade: the title follows the new grade.
    advance(5);
    tapAction(*detail, "升班");
    confirmOK();
    ASSERT_TRUE(waitFor([&] { return shownTip() == "升班成功"; }, 5));
    ASSERT_TRUE(waitFor([&] { return detail->title() == "三年级(1)班(三年级)"; }));

    // A transfer to the class itself is refused with the stand-in's message.
    advance(5);
    ASSERT_TRUE(ui::testing::tap(*childTile(*detail, "马语桐")));
    tapAction(*detail, "转班");
    auto overlay = detail->transFormClassView();
    ASSERT_TRUE(waitFor([&] { return overlay->listView() != nullptr; }));
    overlay->listView()->layoutIfNeeded();
    auto self = ui::testing::find<TransFormClassCell>(
        *overlay->listView(), [](TransFormClassCell& row) { return row.classLabel()->text() == "三年级(1)班"; });
    ASSERT_TRUE(self);
    ASSERT_TRUE(ui::testing::tap(*self));
    settle();
    confirmOK();
    ASSERT_TRUE(waitFor([&] { return shownTip() == "已在该班级，无需转班"; }, 5));
    EXPECT_TRUE(overlay->superview());
    EXPECT_TRUE(childTile(*detail, "马语桐"));
}

} // namespace

namespace {

class AddChildFlowTest : public ClassManagementFlowTest {
protected:
    std::vector<std::shared_ptr<ui::TextField>> formFields(AddChildViewController& page)
    {
        page.formView()->layoutIfNeeded();
        auto fields = ui::testing::findAll<ui::TextField>(*page.formView());
        std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
            return a->convertPointTo({ 0, 0 }, nullptr).y < b->convertPointTo({ 0, 0 }, nullptr).y;
        });
        return fields;
    }

    void type(ui::TextField& field, const std::string& text)
    {
        field.becomeFirstResponder();
        ASSERT_TRUE(ui::testing::typeText(field, text));
    }

    void submit(AddChildViewController& page)
    {
        auto button = page.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(button && button->customView());
        ASSERT_TRUE(ui::testing::tap(*button->customView()));
        settle();
    }
};

TEST_F(AddChildFlowTest, ANewChildWithOnePhoneShowsInTheClassAndRefusalsKeepTheForm)
{
    auto detail = openWith(
        [] { return ClassDetailViewController::openClassDetailViewController(shownPage(), "301", "一年级(1)班"); });
    ASSERT_TRUE(waitFor([&] { return showsClass(detail, "一年级(1)班(一年级)"); }));
    ASSERT_TRUE(ui::testing::tap(*detail->btnEdit()));
    tapAction(*detail, "添加");
    advance(kAnimationSeconds);
    auto form = std::dynamic_pointer_cast<AddChildViewController>(navigation()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "一年级(1)班(一年级)");
    auto fields = formFields(*form);
    ASSERT_EQ(fields.size(), 3u);

    // The form's own checks: a name, then at least one phone.
    submit(*form);
    EXPECT_EQ(shownTip(), "请输入小朋友的名字。");
    type(*fields[0], "秦小雨");
    advance(5);
    submit(*form);
    EXPECT_EQ(shownTip(), "两个电话号码不能同时为空。");

    // The stand-in refuses a short number: its message, the form stays.
    type(*fields[2], "1391234");
    advance(5);
    submit(*form);
    ASSERT_TRUE(waitFor([&] { return shownTip() == "参数格式错误：othKeeperMobile"; }, 5));
    EXPECT_EQ(navigation()->topViewController(), form);

    // Only the second phone, complete.
    type(*fields[2], "5678");
    advance(5);
    submit(*form);
    ASSERT_TRUE(waitFor([&] { return shownTip() == "添加学生成功。"; }, 5));
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), detail);
    ASSERT_TRUE(waitFor([&] { return detail->classDetailGrirdView()->items()->size() == 6; }));
    advance(0.3);
    EXPECT_TRUE(childTile(*detail, "秦小雨"));
}

} // namespace
