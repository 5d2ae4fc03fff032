#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/IndexModules.h"
#include "teacher/pages/index/ClassManagementViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/index/morningcheck/healthCare/HeadmasterMorningCheck.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/DataDbType.h"
#include "platform/os/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/image/ImageCommon.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BaseViewController.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"
#include "teacher/pages/home/IndexGridCell.h"

#include <string>
#include <vector>

namespace {

DataItemArrayPtr modules(int count, int firstId = 1)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(DataItem::fromDictionary(
            { { "id", firstId + i }, { "value", "模块" + std::to_string(i) }, { "imgUrl", "" } }));
    return list;
}

class IndexGridViewTest : public testing_support::EnvironmentTest {
protected:
    IndexGridViewTest()
    {
        env().log().setLevel(os::Log::Level::Info);
        env().log().setSink(
            [this](os::Log::Level, const std::string&, const std::string& line) { lines.push_back(line); });
    }

    std::shared_ptr<IndexGridView> makeGrid()
    {
        root = ui::View::create({ 0, 0, 375, 667 });
        auto grid = IndexGridView::create({ 0, 0, 375, 1 });
        root->addSubview(grid);
        root->layoutIfNeeded();
        return grid;
    }

    void setRole(const std::string& role) { UserInfo::sharedUserInfo()->userItem()->setString(role, "roleId"); }

    std::shared_ptr<ui::View> root;
    std::vector<std::string> lines;
};

TEST_F(IndexGridViewTest, EmptyStoreShowsSevenPlaceholdersThatDoNothing)
{
    auto grid = makeGrid();
    const double side = IndexGridCell::sizeForCell().width;
    EXPECT_EQ(side, 81);
    EXPECT_EQ(grid->gridData()->getItemsCount(), 7u);
    EXPECT_EQ(grid->frame().size.height, 2 * (side + 10) + 10);

    auto cells = ui::testing::findAll<IndexGridCell>(*grid);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0]->imageView().image(), ImageCommon::placeholder_circle_error());
    EXPECT_EQ(cells[0]->titleLabel().text(), "");

    EXPECT_TRUE(ui::testing::tap(*cells[0]));
    EXPECT_TRUE(lines.empty());
}

TEST_F(IndexGridViewTest, NonEmptyListsReplaceGridAndCacheOthersAreIgnored)
{
    auto grid = makeGrid();
    const double side = IndexGridCell::sizeForCell().width;
    const std::vector<std::pair<int, double>> rows { { 5, 2 }, { 8, 2 }, { 9, 3 }, { 1, 1 } };
    for (auto [count, expectedRows] : rows) {
        grid->setupData(modules(count));
        EXPECT_EQ(grid->gridData()->getItemsCount(), std::size_t(count));
        EXPECT_EQ(grid->frame().size.height, expectedRows * (side + 10) + 10) << count;
    }

    grid->setupData(modules(5));
    grid->setupData(DataItemArray::create());
    grid->setupData(DataValue(std::string("modules")));
    grid->setupData(DataValue());
    EXPECT_EQ(grid->gridData()->getItemsCount(), 5u);
    EXPECT_EQ(DataDbType::coreType("Index")->getDataItemArray("categories")->size(), 5u);

    // The next grid starts from the kept list.
    auto next = IndexGridView::create({ 0, 0, 375, 1 });
    EXPECT_EQ(next->gridData()->getItemsCount(), 5u);
    EXPECT_EQ(next->gridData()->getItem(4)->getString("value"), "模块4");
}

TEST_F(IndexGridViewTest, CellShowsTitleAndErrorPictureWithoutAddress)
{
    auto grid = makeGrid();
    grid->setupData(modules(2, 3));
    advance(0.3);
    root->layoutIfNeeded();
    auto cell
        = ui::testing::find<IndexGridCell>(*grid, [](IndexGridCell& c) { return c.titleLabel().text() == "模块1"; });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->imageView().image(), ImageCommon::placeholder_circle_error());
    EXPECT_EQ(cell->titleLabel().frame().size.width, 81);
    EXPECT_GE(cell->titleLabel().frame().origin.y, 50);
}

TEST(IndexGridModules, DispatchByModuleAndRole)
{
    struct Case {
        int module;
        int role;
        const char* page;
    };
    const std::vector<Case> cases {
        { 1, 5, "RecipePickerViewController" },
        { 2, 1, "ChooseTypeViewController" },
        { 2, 2, "ChooseTypeViewController" },
        { 2, 3, "ChooseTypeViewController" },
        { 2, 4, "HeadmasterMorningCheck" },
        { 2, 5, "ClassTeacherCheckViewController" },
        { 2, 7, "MorningCheckViewController" },
        { 2, 0, "HeadmasterMorningCheck" },
        { 2, 6, "HeadmasterMorningCheck" },
        { 2, 8, "HeadmasterMorningCheck" },
        { 2, 9, "HeadmasterMorningCheck" },
        { 3, 4, "ClassGroupTeacherHomePage" },
        { 4, 5, "VideoPlayViewController" },
        { 5, 5, "CoursewareViewController" },
        { 6, 5, "MinePointViewController" },
        { 7, 5, "WebpageViewController" },
        { 8, 5, "ClassManagementViewController" },
        { 10, 5, "WeekPlanViewController" },
        { 13, 5, "GrowthRecordTabViewController" },
        { 16, 5, "EatBillViewController" },
        { 17, 5, "LeaveSchoolViewController" },
        { 18, 4, "HeadMasterCircleViewController" },
        { 18, 5, "ClassGroupTeacherHomePage" },
        { 18, 0, "ClassGroupTeacherHomePage" },
    };
    for (const auto& c : cases) {
        const auto module = IndexModules::modulePage(c.module, c.role);
        EXPECT_EQ(module.page.name(), c.page) << c.module << "/" << c.role;
        EXPECT_EQ(module.constructing, c.module == 7) << c.module << "/" << c.role;
    }
    for (int none : { 0, 9, 11, 12, 14, 15, 19, 100, -1 })
        EXPECT_FALSE(IndexModules::modulePage(none, 4).page) << none;
}

TEST_F(IndexGridViewTest, TapReadsIdAsTextOrNumberAndRoleAtTapTime)
{
    // The grid sits on a page inside a navigation stack, as on the home tab.
    auto window = ui::Window::create();
    auto home = BaseViewController::create<BaseViewController>();
    auto nav = ui::NavigationController::create(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    runUntilIdle();
    auto grid = IndexGridView::create({ 0, 120, 375, 1 }); // below the bars
    home->view()->addSubview(grid);

    auto list = DataItemArray::create();
    list->addObject(DataItem::fromDictionary({ { "id", "7" }, { "value", "家长学堂" } }));
    list->addObject(DataItem::fromDictionary({ { "id", 7 }, { "value", "建设中" } }));
    list->addObject(DataItem::fromDictionary({ { "id", 2 }, { "value", "晨检" } }));
    list->addObject(DataItem::fromDictionary({ { "id", "abc" }, { "value", "未知" } }));
    list->addObject(DataItem::fromDictionary({ { "id", 11 }, { "value", "其他" } }));
    list->addObject(DataItem::fromDictionary({ { "id", 8 }, { "value", "学生档案" } }));
    // Past the integer's range: no module, not the id its low bits would give (2).
    list->addObject(DataItem::fromDictionary({ { "id", "4294967298" }, { "value", "越界" } }));
    grid->setupData(list);
    advance(0.3);
    window->layoutIfNeeded();

    auto tapTitle = [&](const std::string& title) {
        lines.clear();
        auto cell
            = ui::testing::find<IndexGridCell>(*grid, [&](IndexGridCell& c) { return c.titleLabel().text() == title; });
        ASSERT_TRUE(cell) << title;
        EXPECT_TRUE(ui::testing::tap(*cell));
        runUntilIdle();
    };
    for (const char* title : { "家长学堂", "建设中" }) {
        tapTitle(title);
        auto web = std::dynamic_pointer_cast<WebpageViewController>(nav->topViewController());
        ASSERT_TRUE(web) << title;
        EXPECT_EQ(web->pageUrl(), "https://www.quillmere.example/1/html?htmlType=constructing");
        EXPECT_EQ(web->pageTitle(), title);
        nav->popViewController(false);
        runUntilIdle();
    }

    setRole("7");
    tapTitle("晨检");
    auto scanner = std::dynamic_pointer_cast<MorningCheckViewController>(nav->topViewController());
    ASSERT_TRUE(scanner);
    scanner->closeViewController(false);
    runUntilIdle();
    ASSERT_EQ(nav->topViewController(), home);
    setRole("");
    tapTitle("晨检");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<HeadmasterMorningCheck>(nav->topViewController()));
    nav->popViewController(false);
    runUntilIdle();

    tapTitle("学生档案");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<ClassManagementViewController>(nav->topViewController()));
    nav->popViewController(false);
    runUntilIdle();

    for (const char* title : { "未知", "其他", "越界" }) {
        tapTitle(title);
        EXPECT_TRUE(lines.empty()) << title;
        EXPECT_EQ(nav->topViewController(), home) << title;
    }
}

} // namespace
