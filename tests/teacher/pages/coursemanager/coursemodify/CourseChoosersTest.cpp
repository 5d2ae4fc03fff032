// The category and business-circle pickers: two columns from one dictionary
// request, the pick kept in the records, "完成" following the pick, the
// business page returning at the first tap, and replies without data.

#include "teacher/pages/coursemanager/coursemodify/ChooseBussinessViewController.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseCategoryLeftCell.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseCategoryRightCell.h"
#include "teacher/pages/coursemanager/coursemodify/ChooseCategoryViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/view/EventLoadingView.h"
#include "shared/image/ImageBtn.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

constexpr const char* kCategoryPath = "dict/getCategoryList";
constexpr const char* kBusinessPath = "dict/getBusinessList";

const std::string kCategories = R"({"result":true,"items":[
    {"value":"艺术","list":[{"id":"101","value":"美术"},{"id":"102","value":"舞蹈"},{"id":"103","value":"钢琴"}]},
    {"value":"语言","list":[{"id":"201","value":"英语"},{"id":"202","value":"口才"}]},
    {"value":"体育"}]})";

const std::string kBusinesses = R"({"result":true,"items":[
    {"value":"浦东新区","list":[{"id":"31","value":"张江"},{"id":"32","value":"陆家嘴"}]},
    {"value":"徐汇区","list":[{"id":"41","value":"徐家汇"}]}]})";

class PickRecorder : public ChooseCategoryViewControllerDelegate, public ChooseBussinessViewControllerDelegate {
public:
    void pickedItem(ChooseCategoryViewController&, const DataItemPtr& item) override { picked.push_back(item); }
    void pickedItem(ChooseBussinessViewController&, const DataItemPtr& item) override { picked.push_back(item); }
    std::vector<DataItemPtr> picked;
};

class CourseChoosersTest : public testing_support::PageTest {
protected:
    CourseChoosersTest() { signIn(testing_support::demo::kHeadmasterPhone); }
    ~CourseChoosersTest() override { advance(1); }

    std::shared_ptr<ChooseCategoryViewController> openCategories()
    {
        auto page = openWith(
            [this] { return ChooseCategoryViewController::openChooseCategoryViewController(shownPage(), recorder); });
        settle();
        return page;
    }

    std::shared_ptr<ChooseBussinessViewController> openBusinesses()
    {
        auto page = openWith([this] { return ChooseBussinessViewController::openWithDelegate(shownPage(), recorder); });
        settle();
        return page;
    }

    // Taps a row of a column through the list's own hit testing.
    static std::vector<std::string> values(ListView& list)
    {
        std::vector<std::string> out;
        auto rows = list.dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            out.push_back(rows->getItem(i)->getString("value") + (rows->getItem(i)->getBool("checked") ? "*" : ""));
        return out;
    }

    static bool isTop(const ui::ViewController& page) { return AppControllers::mostRecentController().get() == &page; }

    std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
};

TEST_F(CourseChoosersTest, CategoryColumnsShowTheFirstGroupAndDoneFollowsThePick)
{
    service().reply(kCategoryPath, kCategories);
    auto page = openCategories();

    EXPECT_EQ(page->title(), "课程选择");
    ASSERT_TRUE(page->doneButton());
    EXPECT_FALSE(page->doneButton()->isEnabled());
    auto sent = service().sent(kCategoryPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "0");
    EXPECT_EQ(ScriptedService::field(sent[0], "userId"), "<none>");
    EXPECT_EQ(ScriptedService::field(sent[0], "userToken"), "<none>");

    ASSERT_TRUE(page->leftListView());
    EXPECT_TRUE(page->eventLoadingView()->isHidden());
    // 0.618 of 375 points, rounded down, on the right; the rest on the left.
    EXPECT_EQ(page->rightListView()->frame().width(), 231);
    EXPECT_EQ(page->rightListView()->frame().x(), 144);
    EXPECT_EQ(page->leftListView()->frame().width(), 144);
    EXPECT_EQ(values(*page->leftListView()), (std::vector<std::string> { "艺术*", "语言", "体育" }));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "美术", "舞蹈", "钢琴" }));

    ASSERT_TRUE(tapRow(*page->rightListView(), 1));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "美术", "舞蹈*", "钢琴" }));
    EXPECT_TRUE(page->doneButton()->isEnabled());
    auto cell
        = std::dynamic_pointer_cast<ChooseCategoryRightCell>(page->rightListView()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->checkMark()->image(), ImageBtn::checkbox_checked());
    EXPECT_EQ(cell->label()->textColor(), *ui::Color::fromHexString("#ff9900"));

    // Another group clears the pick.
    ASSERT_TRUE(tapRow(*page->leftListView(), 1));
    EXPECT_EQ(values(*page->leftListView()), (std::vector<std::string> { "艺术", "语言*", "体育" }));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "英语", "口才" }));
    EXPECT_FALSE(page->doneButton()->isEnabled());
    auto left
        = std::dynamic_pointer_cast<ChooseCategoryLeftCell>(page->leftListView()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->label()->textColor(), *ui::Color::fromHexString("#ff9900"));

    // A group without entries gives an empty column.
    ASSERT_TRUE(tapRow(*page->leftListView(), 2));
    EXPECT_TRUE(values(*page->rightListView()).empty());
    EXPECT_EQ(page->rightListView()->numberOfRowsInSection(0), 0);

    ASSERT_TRUE(tapRow(*page->leftListView(), 1));
    ASSERT_TRUE(tapRow(*page->rightListView(), 0));
    EXPECT_TRUE(recorder->picked.empty()) << "the category page returns only with 完成";
    EXPECT_TRUE(isTop(*page));

    ASSERT_TRUE(ui::testing::tap(*page->doneButton()->customView()));
    advance(kAnimationSeconds);
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(recorder->picked[0]->getString("id"), "201");
    EXPECT_EQ(recorder->picked[0]->getString("value"), "英语");
    EXPECT_FALSE(isTop(*page));
}

TEST_F(CourseChoosersTest, TappingTheCheckedRowChangesNothing)
{
    service().reply(kCategoryPath, kCategories);
    auto page = openCategories();
    ASSERT_TRUE(tapRow(*page->rightListView(), 2));
    ASSERT_TRUE(tapRow(*page->rightListView(), 2));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "美术", "舞蹈", "钢琴*" }));
    EXPECT_TRUE(page->doneButton()->isEnabled());
    ASSERT_TRUE(tapRow(*page->leftListView(), 0));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "美术", "舞蹈", "钢琴*" }))
        << "the checked group keeps the pick";
}

TEST_F(CourseChoosersTest, BusinessPageReturnsTheFirstTappedEntry)
{
    service().reply(kBusinessPath, kBusinesses);
    auto page = openBusinesses();
    EXPECT_EQ(page->title(), "选择商圈");
    EXPECT_FALSE(page->navigationItem().rightBarButtonItem());
    auto sent = service().sent(kBusinessPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "0");

    ASSERT_TRUE(tapRow(*page->leftListView(), 1));
    EXPECT_EQ(values(*page->rightListView()), (std::vector<std::string> { "徐家汇" }));
    ASSERT_TRUE(tapRow(*page->rightListView(), 0));
    advance(kAnimationSeconds);
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(recorder->picked[0]->getString("id"), "41");
    EXPECT_EQ(recorder->picked[0]->getString("value"), "徐家汇");
    EXPECT_FALSE(isTop(*page));
}

// Replies that give nothing to pick from show a reload in place of the
// columns; a tap on it asks again and a good reply builds them.
TEST_F(CourseChoosersTest, RepliesWithoutDataShowAReloadThatBuildsTheColumnsOnce)
{
    struct Case {
        bool business;
        std::string reply;
        std::string error;
    };
    const std::vector<Case> cases = {
        { false, R"({"result":true,"items":[{"value":"艺术"}]})", "服务器小弟出了点问题，点击可重试" },
        { false, R"({"result":true,"items":[]})", "服务器小弟出了点问题，点击可重试" },
        { false, R"({"result":false,"message":"分类加载失败"})", "分类加载失败" },
        { true, R"({"result":true,"items":[]})", "服务器小弟开小差了，点击可重试" },
        { true, R"({"result":false,"message":"商圈加载失败"})", "商圈加载失败" },
        { true, R"({"result":true,"items":"none"})", "服务器小弟开小差了，点击可重试" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const char* path = c.business ? kBusinessPath : kCategoryPath;
        service().unscript(path);
        service().reply(path, c.reply);
        service().reply(path, c.business ? kBusinesses : kCategories);
        std::shared_ptr<CourseDictColumnsViewController> page;
        if (c.business)
            page = openBusinesses();
        else
            page = openCategories();
        EXPECT_FALSE(page->leftListView());
        EXPECT_FALSE(page->eventLoadingView()->isHidden());
        EXPECT_EQ(ui::testing::text(page->eventLoadingView()->errorLabel().get()), c.error);

        ASSERT_TRUE(ui::testing::tap(*page->eventLoadingView()->reloadButton()));
        settle();
        ASSERT_TRUE(page->leftListView());
        EXPECT_TRUE(page->eventLoadingView()->isHidden());
        EXPECT_EQ(values(*page->leftListView()).size(), c.business ? 2u : 3u);
        page->closeViewController(false);
        advance(kAnimationSeconds);
    }
}

} // namespace
