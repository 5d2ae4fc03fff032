// Pictures of the course wizard's three steps, the preview step and the two
// choosers, filled by the stand-in (build/dev/test-output/coursemanager/*.png).

#include "teacher/pages/coursemanager/coursemodify/ChooseBussinessViewController.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseCategoryViewController.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyStep1View.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyStep3View.h"
#include "teacher/pages/coursemanager/coursemodify/CourseModifyViewController.h"

#include "kit/listview/ListView.h"
#include "shared/util/Setting.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <filesystem>

namespace {

using namespace testing_support::demo;

class CourseWizardGalleryTest : public testing_support::PageTest {
protected:
    CourseWizardGalleryTest()
    {
        ui::testing::useQtText();
        useStandin();
        signIn(kProviderPhone);
        std::filesystem::create_directories(std::string(QM_TEST_OUTPUT_DIR) + "/coursemanager");
    }
    ~CourseWizardGalleryTest() override { advance(3); }

    void picture(ui::ViewController& page, const std::string& name)
    {
        advance(1);
        settle();
        EXPECT_FALSE(ui::testing::renderPng(*window(), "coursemanager/" + name).empty());
        EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*page.view(), 6), name));
    }

    void tapRow(ListView& list, int row)
    {
        list.layoutIfNeeded();
        auto cell = list.cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(cell);
        ASSERT_TRUE(ui::testing::tap(*cell));
        settle();
    }
};

TEST_F(CourseWizardGalleryTest, Choosers)
{
    auto categories
        = openWith([] { return ChooseCategoryViewController::openChooseCategoryViewController(shownPage(), {}); });
    ASSERT_TRUE(waitFor([&] { return categories->leftListView() != nullptr; }));
    tapRow(*categories->rightListView(), 1);
    picture(*categories, "course_category_chooser");

    auto businesses = openWith([] { return ChooseBussinessViewController::openWithDelegate(shownPage(), {}); });
    ASSERT_TRUE(waitFor([&] { return businesses->leftListView() != nullptr; }));
    tapRow(*businesses->leftListView(), 1);
    picture(*businesses, "course_business_chooser");
}

TEST_F(CourseWizardGalleryTest, EachStepOfAnExistingCourse)
{
    auto page = openWith([] { return CourseModifyViewController::openModifyCourse(shownPage(), "6501"); });
    ASSERT_TRUE(waitFor([&] { return page->steps().size() == 3; }));
    picture(*page, "course_wizard_step1");

    page->setStepIndex(1);
    picture(*page, "course_wizard_step2");

    page->setStepIndex(2);
    auto step3 = std::dynamic_pointer_cast<CourseModifyStep3View>(page->steps()[2]);
    ASSERT_TRUE(waitFor([&] { return step3->saveButton()->isEnabled(); }));
    picture(*page, "course_wizard_preview");
}

TEST_F(CourseWizardGalleryTest, StepOneOfANewCourse)
{
    auto page = openWith([] { return CourseModifyViewController::openAddCourse(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return page->steps().size() == 3; }));
    picture(*page, "course_wizard_new");
}

} // namespace
