// Student records through the real stack, with pictures of each page
// (build/dev/test-output/records/*.png): the class teacher fills the four
// steps of a child's file with a head picture, and the class detail shows the
// new name and picture; a community unknown to the picker is added on the
// map, its address found by the map's lookup; the meal plans and their form.

#include "teacher/pages/index/ClassDetailGridViewCell.h"
#include "teacher/pages/index/ClassDetailGrirdView.h"
#include "teacher/pages/index/ClassDetailViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePickerViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePublishViewController.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep1.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep2.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep3.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep4.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/dict/AccountSelectorViewController.h"
#include "shared/pages/dict/AddAssociateDictViewController.h"
#include "shared/pages/dict/AssociateDictEmptyCell.h"
#include "shared/pages/dict/AssociateDictViewController.h"
#include "shared/util/ServiceGeocoder.h"
#include "shared/util/Setting.h"

#include "platform/services/MapView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Window.h"
#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <vector>

namespace {

using namespace testing_support::demo;

class FlowOpenerPage : public BaseViewController, public AssociateDictDelegate {
public:
    std::string className() const override { return "FlowOpenerPage"; }
    void onPickedAssociateDict(const DataItemPtr& item, std::int32_t) override { picks.push_back(item); }
    std::vector<DataItemPtr> picks;
};

class StudentRecordFlowTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "records" };

    StudentRecordFlowTest()
    {
        ui::testing::useQtText();
        useStandin();
        ServiceGeocoder::install();
    }
    ~StudentRecordFlowTest() override
    {
        waitFor([] { return false; }, 2.0);
    }

    template <class Step> std::shared_ptr<Step> loadedStep()
    {
        std::shared_ptr<Step> step;
        waitFor([&] {
            step = std::dynamic_pointer_cast<Step>(navigation()->topViewController());
            return step && step->formView()->superview();
        });
        return step;
    }

    static void setFormValues(
        BabyFileStepViewController& step, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [key, value] : values)
            step.formData()->setString(value, key);
        step.setupFormData();
    }

    std::shared_ptr<ClassDetailGridViewCell> childTile(ClassDetailViewController& page, const std::string& name)
    {
        auto& grid = *page.classDetailGrirdView();
        grid.layoutIfNeeded();
        return ui::testing::find<ClassDetailGridViewCell>(
            grid, [&](ClassDetailGridViewCell& cell) { return cell.nameLabel()->text() == name; });
    }
};

TEST_F(StudentRecordFlowTest, TheClassTeacherFillsTheFourStepsWithAPhoto)
{
    signIn(kTeacherWangPhone);
    auto detail = openWith(
        [] { return ClassDetailViewController::openClassDetailViewController(shownPage(), "301", "一年级(1)班"); });
    std::shared_ptr<ClassDetailGridViewCell> tile;
    ASSERT_TRUE(waitFor([&] { return (tile = childTile(*detail, "李小雨")) != nullptr; }));
    ASSERT_TRUE(ui::testing::tap(*tile));

    auto step1 = loadedStep<BabyFileViewControllerStep1>();
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->formData()->getFormValue("className"), "一年级(1)班");
    auto nameField = ui::testing::find<ui::TextField>(
        *step1->formView(), [](ui::TextField& field) { return field.placeholder() == "请输入姓名"; });
    ASSERT_TRUE(nameField);
    nameField->setText("");
    ASSERT_TRUE(ui::testing::typeText(*nameField, "李晓雨"));
    step1->view()->endEditing(true);
    setFormValues(*step1,
        { { "nameSpelling", "li xiao yu" }, { "identifyType", "居民身份证" }, { "identify", "310101201901010021" },
            { "birthdayStr", "2019-01-01" }, { "admissionDateStr", "2022-09-01" }, { "studyMode", "走读" },
            { "bloodType", "A型" }, { "health", "健康" }, { "height", "121" }, { "weight", "23" } });
    auto headRow = step1->formData()->itemWithFormKey("headImgUrl");
    DataItemFormData::setCellImage(
        *headRow, ui::Image::create(64, 64, 1, std::vector<std::uint32_t>(64 * 64, 0xFF4A90E2u)));
    step1->onCellImageChanged(headRow);
    ASSERT_TRUE(waitFor([&] { return !step1->headImgUrl().empty(); })) << "the head picture is uploaded";
    advance(1);
    gallery_.draw(*window(), "student_file_step1");
    ASSERT_TRUE(ui::testing::tap(*step1->footerButton()));

    auto step2 = loadedStep<BabyFileViewControllerStep2>();
    ASSERT_TRUE(step2);
    setFormValues(*step2,
        { { "accountNature", "非农业户口" }, { "nation", "汉族" }, { "nationality", "中国" },
            { "nativePlace", "上海市" }, { "homeplace", "上海市" }, { "overseas", "否" }, { "censusRegister", "本地" },
            { "regCityStr", "上海市" }, { "regAddress", "浦东新区青桐路23号" }, { "nowCityStr", "上海市" },
            { "nowAddress", "浦东新区青桐路23号" }, { "zipcode", "201203" }, { "personHouseholds", "1" } });
    // Stands for the household nature selector's second tap; a new page
    // counts as the most recent one, so the step is made so again.
    auto nature = BaseViewController::create<AccountSelectorViewController>();
    AppControllers::addController(step2);
    step2->AccountSelectorViewController(*nature, DataItem::fromDictionary({ { "value", "城镇" }, { "level", 1 } }));
    gallery_.draw(*window(), "student_file_step2");
    ASSERT_TRUE(ui::testing::tap(*step2->footerButton()));

    auto step3 = loadedStep<BabyFileViewControllerStep3>();
    ASSERT_TRUE(step3);
    setFormValues(*step3,
        { { "leftBehind", "否" }, { "isMilitaryChildren", "0" }, { "onlyChild", "1" }, { "specialCare", "0" },
            { "militaryChildren", "0" }, { "workerChildren", "0" }, { "isBasicLiving", "0" }, { "orphan", "0" },
            { "deformityChild", "0" }, { "isBoarder", "0" } });
    gallery_.draw(*window(), "student_file_step3");
    ASSERT_TRUE(ui::testing::tap(*step3->footerButton()));

    auto step4 = loadedStep<BabyFileViewControllerStep4>();
    ASSERT_TRUE(step4);
    EXPECT_EQ(step4->formData()->getFormValue("keeperName"), "李建国");
    setFormValues(*step4,
        { { "keeperRelation", "父亲" }, { "keeperIdentifyType", "居民身份证" },
            { "keeperIdentify", "310101198001010011" } });
    gallery_.draw(*window(), "student_file_step4");
    ASSERT_TRUE(ui::testing::tap(*step4->footerButton()));

    // Back on the class detail, which loads again: the new name and picture show.
    ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == detail && childTile(*detail, "李晓雨"); }));
    EXPECT_FALSE(childTile(*detail, "李小雨"));

    // The file keeps every step.
    auto reopened = openWith([] { return BabyFileViewControllerStep2::openBabyFileViewControllerStep2(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return reopened->formView()->superview() != nullptr; }));
    EXPECT_EQ(reopened->formData()->getFormValue("nowAddress"), "浦东新区青桐路23号");
    EXPECT_EQ(reopened->loadedNonFarmType(), "城镇");
}

TEST_F(StudentRecordFlowTest, ACommunityUnknownToThePickerIsAddedOnTheMap)
{
    signIn(kTeacherWangPhone);
    auto opener = open<FlowOpenerPage>(true);
    auto picker = openWith([&] {
        return AssociateDictViewController::showCommunityPicker(
            shownPage(), std::static_pointer_cast<AssociateDictDelegate>(opener));
    });
    ASSERT_TRUE(waitFor([&] { return !picker->listView()->isHidden(); }));
    ASSERT_TRUE(ui::testing::typeText(*picker->input(), "新月"));
    std::shared_ptr<AssociateDictEmptyCell> empty;
    ASSERT_TRUE(waitFor([&] {
        picker->listView()->layoutIfNeeded();
        empty = std::dynamic_pointer_cast<AssociateDictEmptyCell>(picker->listView()->cellForRowAtIndexPath({ 0, 0 }));
        return empty != nullptr;
    }));
    picker->view()->endEditing(true);
    advance(1);
    ASSERT_TRUE(ui::testing::tap(*empty->addButton()));
    advance(1);
    auto map = std::dynamic_pointer_cast<AddAssociateDictViewController>(navigation()->topViewController());
    ASSERT_TRUE(map);
    ASSERT_TRUE(waitFor([&] { return map->addressTextView()->text().starts_with("上海市浦东新区"); }))
        << map->addressTextView()->text();
    const std::string first = map->addressTextView()->text();

    // Moving the map south along the street finds another house number.
    ui::testing::drag(*map->view(), map->mapView()->frame().center(),
        { map->mapView()->frame().midX(), map->mapView()->frame().midY() - 120 });
    ASSERT_TRUE(waitFor([&] { return map->addressTextView()->text() != first; }));
    EXPECT_TRUE(map->addressTextView()->text().starts_with("上海市浦东新区"));
    gallery_.draw(*window(), "map_page");

    ASSERT_TRUE(map->submitButton()->isEnabled());
    map->submitAssociateData();
    ASSERT_TRUE(waitFor([&] { return !opener->picks.empty(); }));
    EXPECT_EQ(opener->picks[0]->getString("value"), "新月");
    advance(1);
    EXPECT_EQ(navigation()->topViewController(), opener);

    // The picker finds it from now on.
    auto again = openWith([&] {
        return AssociateDictViewController::showCommunityPicker(
            shownPage(), std::static_pointer_cast<AssociateDictDelegate>(opener));
    });
    ASSERT_TRUE(ui::testing::typeText(*again->input(), "新月"));
    ASSERT_TRUE(waitFor([&] {
        auto rows = again->listView()->dataOfSection(0)->listData();
        return rows->getItemsCount() == 1 && rows->getItem(0)->getString("value") == "新月";
    }));
}

TEST_F(StudentRecordFlowTest, MealPlansAndTheirForm)
{
    signIn(kNursePhone);
    auto list = openWith(
        [] { return BaseViewController::showBaseViewControllerWithNavBar<RecipePickerViewController>(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->listData()->getItemsCount() >= 2; }));
    waitFor([] { return false; }, 2.0);
    gallery_.draw(*window(), "meal_plans");
    auto form = openWith([] { return RecipePublishViewController::openRecipePublishViewController(shownPage()); });
    form->formData()->setString("周二午餐：清蒸鲈鱼、炒时蔬、米饭；下午点心：苹果半个。", "messageContent");
    form->formView()->reloadData();
    gallery_.draw(*window(), "meal_plan_publish");
    form->onPublish();
    ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == list; }));
    ASSERT_TRUE(waitFor([&] {
        auto rows = list->listView()->dataOfSection(0)->listData();
        return rows->getItemsCount() >= 3 && rows->getItem(0)->getString("messageContent").starts_with("周二午餐");
    }));
}

} // namespace
