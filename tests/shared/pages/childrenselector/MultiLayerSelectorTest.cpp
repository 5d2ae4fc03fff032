// The school, class and child selector: the order in which it calls its own
// steps (what subclasses rely on), levels of one entry passed over on the way
// in, back through the levels, failed loads and late replies.

#include "shared/pages/childrenselector/MultiLayerSelector.h"
#include "shared/pages/childrenselector/ClassCollectionViewCell.h"
#include "shared/pages/childrenselector/MultiLayerCollectionView.h"
#include "shared/pages/childrenselector/SchoolCollectionViewCell.h"
#include "shared/pages/childrenselector/StudentCollectionViewCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/view/EventLoadingView.h"
#include "shared/image/ImageMine.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing_support::ScriptedService;

// Drives a selector page through a scripted service and compares the virtual steps it calls, the
// level it reports and the grid that is visible. A load stays open until a test answers it, so the
// state between a tap and its reply can be checked. The recording subclass appends to one list of
// steps, which tests clear between phases so that an expectation covers just the phase before it.
// The fixture opens the page, answers its loads, taps tiles and steps back, and lets pending work
// or animations finish where the next check depends on it.
constexpr const char* kSchools = "studentinfo/getSchoolList";
constexpr const char* kClasses = "studentinfo/getClassList";
constexpr const char* kStudents = "studentinfo/getClassInfo";

// A subclass that overrides every step, calls the base and writes down what ran.
class RecordingSelector : public MultiLayerSelector {
public:
    explicit RecordingSelector(int pickEndsAt)
        : pickEndsAt_(pickEndsAt)
    {
    }

    // Steps in call order, from the overrides and from viewDidLoad. Tests clear it before the
    // action they look at; without that, the steps of earlier phases would show up in the
    // comparison.
    std::vector<std::string> steps;

    // Records the pick without calling the base. Since onSelect is still recorded after it, the
    // selector itself calls both, and onSelect does not depend on the base selectItem running.
    void selectItem(const DataItemPtr& item) override { steps.push_back("selectItem " + item->getString("id")); }
    void onSelect(const std::string& id) override { steps.push_back("onSelect " + id); }
    void closeViewController(bool animated) override
    {
        // The level is written down before the base runs, because the base may lower it. Stepping
        // back from the children therefore reads "close 3" followed by "show 2".
        steps.push_back("close " + std::to_string(showLevel()));
        MultiLayerSelector::closeViewController(animated);
    }
    void loadSchoolList() override
    {
        steps.push_back("loadSchoolList");
        MultiLayerSelector::loadSchoolList();
    }
    void loadClassList(const std::string& schoolId) override
    {
        steps.push_back("loadClassList " + schoolId);
        MultiLayerSelector::loadClassList(schoolId);
    }
    void loadStudentList(const std::string& classId) override
    {
        steps.push_back("loadStudentList " + classId);
        MultiLayerSelector::loadStudentList(classId);
    }
    void show(int level) override
    {
        steps.push_back("show " + std::to_string(level));
        MultiLayerSelector::show(level);
    }

protected:
    // The base call sits between two entries, so the steps it makes on its own ("show 0",
    // "loadSchoolList") land between them. The title and the last level are set after the school
    // load has started, which means the selector must not need the last level before the first
    // reply is handled.
    void viewDidLoad() override
    {
        steps.push_back("viewDidLoad");
        MultiLayerSelector::viewDidLoad();
        setTitle("选择班级");
        setMaxLevel(pickEndsAt_);
        steps.push_back("title and maxLevel");
    }

private:
    // The level at which a tap is a pick, handed to setMaxLevel. The cases below use 2 to end at
    // the classes and 0 to go on to the children.
    int pickEndsAt_;
};

// Builds a successful reply of count records numbered from 1, so grid row 0 holds id prefix1. For
// example rows("c", 2) gives c1 with count 31 and c2 with count 32. Children carry their name
// under "childName", hence the key parameter.
DataResultPtr rows(const std::string& prefix, int count, const std::string& nameKey = "name")
{
    auto reply = DataResult::create();
    for (int i = 1; i <= count; ++i) {
        // The schoolId is the same 2001 in every record, while the ids differ. A class request
        // that carries "s2" therefore took the id of the tapped school and not this field.
        reply->addItem(DataItem::fromDictionary({ { "id", prefix + std::to_string(i) },
            { nameKey, "名" + prefix + std::to_string(i) }, { "count", 30 + i }, { "schoolId", "2001" } }));
    }
    return reply;
}

DataResultPtr failure(const std::string& message)
{
    // The message is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    return DataResult::fromJSONString(R"({"result":false,"message":")" + message + R"("})");
}

class MultiLayerSelectorTest : public testing_support::PageTest {
protected:
    MultiLayerSelectorTest() { signIn(); }

    // Opens the page above the most recent controller and returns it with the school load sent but
    // not answered. The steps recorded during opening are still in the list, so tests that look at
    // later steps clear it first.
    std::shared_ptr<RecordingSelector> openSelector(int pickEndsAt = 0)
    {
        return openWith([pickEndsAt] {
            auto from = AppControllers::mostRecentController();
            auto page = BaseViewController::create<RecordingSelector>(pickEndsAt);
            page->setShowNavBar(true);
            page->showBaseViewController(from);
            return page;
        });
    }

    void answer(const std::string& path, const DataResultPtr& reply)
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it. The path is
        // printed so that a missing request can be told apart from the failures that follow it.
        ASSERT_TRUE(service().answerLatest(path, reply)) << path;
        settle();
    }

    // Taps the tile of that row in the grid, through hit testing.
    static void tapTile(MultiLayerCollectionView& grid, int row)
    {
        // Tiles exist only after the grid has been laid out, so the layout is forced before the
        // cell is looked up. Rows count from 0: row 1 of rows("s", 2) is s2.
        grid.layoutIfNeeded();
        auto cell = grid.cellForItemAtIndexPath({ 0, row });
        ASSERT_TRUE(cell) << "no tile " << row;
        ASSERT_TRUE(ui::testing::tap(*cell));
    }

    void back(const std::shared_ptr<RecordingSelector>& page)
    {
        page->closeViewController(true);
        // Runs the clock past the transition, so that a following isOpen sees the navigation stack
        // after the page has gone.
        advance(kAnimationSeconds);
    }

    bool isOpen(const std::shared_ptr<RecordingSelector>& page) { return navigation()->topViewController() == page; }

    // Reads the level from what is visible, unlike showLevel(), which is the page's own account.
    // The two differ during a load: after a school is tapped showLevel() is 2 while this still
    // returns 1. It returns 0 when all three grids are hidden.
    static int shownLevel(const RecordingSelector& page)
    {
        int level = 0;
        for (auto [grid, shown] : { std::pair { page.schoolCollectionView(), 1 },
                 std::pair { page.classCollectionView(), 2 }, std::pair { page.studentCollectionView(), 3 } }) {
            // A second visible grid turns the result into -1, and a third keeps it there because
            // -1 also counts as set. Two grids shown together thus match no expected level.
            if (!grid->isHidden())
                level = level ? -1 : shown;
        }
        return level;
    }
};

TEST_F(MultiLayerSelectorTest, StepsRunInTheOrderSubclassesRelyOn)
{
    auto page = openSelector();
    EXPECT_THAT(page->steps, ElementsAre("viewDidLoad", "show 0", "loadSchoolList", "title and maxLevel"));
    EXPECT_EQ(page->title(), "选择班级");
    // The level being loaded already counts as the current one, although no grid is visible yet.
    EXPECT_EQ(page->showLevel(), 1);
    EXPECT_EQ(shownLevel(*page), 0) << "nothing shows while the schools load";
    ASSERT_EQ(service().sent(kSchools).size(), 1u);

    page->steps.clear();
    answer(kSchools, rows("s", 2));
    EXPECT_THAT(page->steps, ElementsAre("show 1"));
    EXPECT_EQ(page->schoolCollectionView()->items()->size(), 2u);

    page->steps.clear();
    tapTile(*page->schoolCollectionView(), 1);
    EXPECT_THAT(page->steps, ElementsAre("loadClassList s2"));
    EXPECT_EQ(page->showLevel(), 2) << "the level changes at once";
    EXPECT_EQ(shownLevel(*page), 1) << "the schools stay until the reply";
    EXPECT_EQ(ScriptedService::field(service().sent(kClasses).back(), "schoolId"), "s2");

    page->steps.clear();
    answer(kClasses, rows("c", 3));
    tapTile(*page->classCollectionView(), 2);
    // The list was cleared before the reply, so it holds both halves: "show 2" from the answer and
    // "loadStudentList c3" from the tap on row 2.
    EXPECT_THAT(page->steps, ElementsAre("show 2", "loadStudentList c3"));
    EXPECT_EQ(ScriptedService::field(service().sent(kStudents).back(), "classId"), "c3");

    page->steps.clear();
    answer(kStudents, rows("k", 5, "childName"));
    tapTile(*page->studentCollectionView(), 3);
    EXPECT_THAT(page->steps, ElementsAre("show 3", "selectItem k4", "onSelect k4"));
    EXPECT_EQ(page->showLevel(), 3) << "a pick changes no level";
    EXPECT_EQ(shownLevel(*page), 3);

    page->steps.clear();
    back(page);
    EXPECT_THAT(page->steps, ElementsAre("close 3", "show 2"));
    page->steps.clear();
    back(page);
    EXPECT_THAT(page->steps, ElementsAre("close 2", "show 1"));
    EXPECT_TRUE(isOpen(page));
    page->steps.clear();
    back(page);
    // From the first level there is nothing to go back to, so no "show" follows and the page
    // itself leaves the stack.
    EXPECT_THAT(page->steps, ElementsAre("close 1"));
    EXPECT_FALSE(isOpen(page));
}

TEST_F(MultiLayerSelectorTest, OneEntryLevelsArePassedOverOnTheWayIn)
{
    struct Case {
        const char* what;
        int schools;
        int classes;
        int pickEndsAt;
        int opensAt;
        std::vector<std::string> steps; // from the first reply on
        // Levels passed over on the way in are passed over on the way back too, so this counts
        // only the levels that were shown. With two schools and one class the children step back
        // to the schools, and the second step closes the page: 2.
        int backsToClose;
    };
    const std::vector<Case> cases = {
        { "one school, several classes, pick ends at classes", 1, 3, 2, 2, { "loadClassList s1", "show 2" }, 1 },
        { "one school, one class, pick ends at classes: the single class shows", 1, 1, 2, 2,
            { "loadClassList s1", "show 2" }, 1 },
        { "one school, one class, pick goes on to children", 1, 1, 0, 3,
            { "loadClassList s1", "loadStudentList c1", "show 3" }, 1 },
        { "several schools, the chosen one with one class", 2, 1, 0, 3,
            { "show 1", "loadClassList s1", "loadStudentList c1", "show 3" }, 2 },
        { "one school, several classes, children", 1, 2, 0, 2, { "loadClassList s1", "show 2" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = openSelector(c.pickEndsAt);
        // Drops the steps of opening, so the expected lists start with what the first reply
        // causes.
        page->steps.clear();
        answer(kSchools, rows("s", c.schools));
        // With several schools the grid waits for a tap. With one the selector has already asked
        // for its classes, and a tap would have no visible tile to hit.
        if (c.schools > 1)
            tapTile(*page->schoolCollectionView(), 0);
        answer(kClasses, rows("c", c.classes));
        if (c.opensAt == 3)
            answer(kStudents, rows("k", 4, "childName"));
        EXPECT_EQ(page->steps, c.steps);
        EXPECT_EQ(shownLevel(*page), c.opensAt);

        // True for the second case alone. A single class is not passed over when the pick ends at
        // the classes, because someone still has to choose it; the tap picks it and asks for no
        // children.
        if (c.opensAt == 2 && c.classes == 1) {
            page->steps.clear();
            tapTile(*page->classCollectionView(), 0);
            EXPECT_THAT(page->steps, ElementsAre("selectItem c1", "onSelect c1"));
            EXPECT_TRUE(service().sent(kStudents).empty());
        }
        // The page has to be open before each step and closed after the last one, so both a step
        // too few and a step too many fail.
        for (int i = 0; i < c.backsToClose; ++i) {
            EXPECT_TRUE(isOpen(page)) << "back step " << i;
            back(page);
        }
        EXPECT_FALSE(isOpen(page));
        // The cases share one service, so its requests are cleared before the next page opens.
        service().clear();
    }
}

TEST_F(MultiLayerSelectorTest, BackCountsTheLatestListOfALevelEvenWhenPassedOver)
{
    auto page = openSelector();
    answer(kSchools, rows("s", 2));
    tapTile(*page->schoolCollectionView(), 0);
    // The first school's three classes would make level 2 worth stopping at. They are loaded here
    // so that a count left over from them would show in the second half.
    answer(kClasses, rows("c", 3));
    EXPECT_EQ(shownLevel(*page), 2);
    back(page);
    EXPECT_EQ(shownLevel(*page), 1);

    // School B has one class, passed over: back from its children goes to the schools.
    tapTile(*page->schoolCollectionView(), 1);
    answer(kClasses, rows("c", 1));
    answer(kStudents, rows("k", 2, "childName"));
    EXPECT_EQ(shownLevel(*page), 3);
    page->steps.clear();
    back(page);
    // Closing level 3 goes on to close level 2 through the same virtual method, since the latest
    // class list has one entry. It stops at the schools, which have two. Had the earlier three
    // classes been counted, the steps would end with "show 2".
    EXPECT_THAT(page->steps, ElementsAre("close 3", "close 2", "show 1"));
    EXPECT_EQ(page->showLevel(), 1);
    EXPECT_TRUE(isOpen(page));
}

TEST_F(MultiLayerSelectorTest, AFailedLoadShowsItsErrorAndLoadsAgainOnATap)
{
    struct Case {
        const char* path;
        int level;
    };
    for (const Case& c : { Case { kSchools, 1 }, Case { kClasses, 2 }, Case { kStudents, 3 } }) {
        SCOPED_TRACE(c.path);
        auto page = openSelector();
        // Levels above the failing one get a single entry each, so the selector moves on without a
        // tap and the load under test is already under way.
        if (c.level > 1) {
            answer(kSchools, rows("s", 1));
        }
        if (c.level > 2) {
            answer(kClasses, rows("c", 1));
        }
        // The request about to fail is included in this count, so the retry is expected to add
        // exactly one.
        const std::size_t sentBefore = service().sent(c.path).size();
        answer(c.path, failure("网络不给力"));
        EXPECT_EQ(shownLevel(*page), c.level) << "the failed level shows, empty";
        ASSERT_TRUE(ui::testing::isVisible(*page->errorView()));
        EXPECT_NE(ui::testing::find<ui::Label>(*page->errorView(), "网络不给力"), nullptr);

        // The retry has to repeat the load of the failed level, not start from the schools. Both
        // the path of the new request and the unchanged level are checked.
        ASSERT_TRUE(ui::testing::tap(*page->errorView()));
        settle();
        EXPECT_EQ(service().sent(c.path).size(), sentBefore + 1) << "the same level loads again";
        EXPECT_EQ(page->showLevel(), c.level);
        answer(c.path, rows("r", 2, c.level == 3 ? "childName" : "name"));
        EXPECT_FALSE(ui::testing::isVisible(*page->errorView()));
        EXPECT_EQ(shownLevel(*page), c.level);

        // A failed level with one entry above it: back closes the page.
        for (int i = 0; i < 3 && isOpen(page); ++i)
            back(page);
        // The loop above gives up after three steps, one for each level, so a page that never
        // closes fails here instead of hanging the test.
        EXPECT_FALSE(isOpen(page));
        service().clear();
    }
}

TEST_F(MultiLayerSelectorTest, LateRepliesDoNothing)
{
    // A reply to a level stepped back from.
    auto page = openSelector();
    answer(kSchools, rows("s", 2));
    tapTile(*page->schoolCollectionView(), 0);
    back(page);
    EXPECT_EQ(shownLevel(*page), 1);
    // Cleared after stepping back, so any step recorded from here on could only come from the late
    // reply.
    page->steps.clear();
    answer(kClasses, rows("c", 3));
    EXPECT_TRUE(page->steps.empty());
    EXPECT_EQ(shownLevel(*page), 1);
    EXPECT_EQ(page->showLevel(), 1);

    // A reply to a load replaced by a later tap.
    tapTile(*page->schoolCollectionView(), 0);
    // Kept because the next tap sends a second request to the same path, and answering the latest
    // would reach that one. Answering this one afterwards plays the replies out of order.
    auto first = service().sent(kClasses).back();
    tapTile(*page->schoolCollectionView(), 1);
    ScriptedService::answer(first, rows("a", 3));
    settle();
    EXPECT_EQ(shownLevel(*page), 1) << "school A's classes never show";
    answer(kClasses, rows("b", 2));
    // The ids start with "b", so the list belongs to the second tap and not to the reply that came
    // first.
    EXPECT_EQ(page->classCollectionView()->items()->getItem(0)->getString("id"), "b1");

    // A reply after the page closed, whether the page still lives or not.
    back(page);
    // A class load is left open, then two steps back are needed: the first returns from level 2 to
    // the schools, the second closes the page. The test still holds the page, so this is the
    // closed but living case.
    tapTile(*page->schoolCollectionView(), 1);
    back(page);
    back(page);
    EXPECT_FALSE(isOpen(page));
    page->steps.clear();
    answer(kClasses, rows("c", 1));
    EXPECT_TRUE(page->steps.empty());

    const std::size_t classLoads = service().sent(kClasses).size();
    auto gone = openSelector();
    std::weak_ptr<RecordingSelector> weak = gone;
    back(gone);
    gone.reset();
    advance(1);
    // Neither the navigation stack nor the open school request may keep the closed page alive.
    // Only then does the reply below arrive with no page left to take it.
    EXPECT_TRUE(weak.expired());
    // One school is used on purpose: a page that still handled the reply would go straight on to
    // load its classes, which the count of class requests would show.
    answer(kSchools, rows("s", 1));
    EXPECT_EQ(service().sent(kClasses).size(), classLoads) << "nothing more was asked";
}

TEST_F(MultiLayerSelectorTest, TilesTakeTheScreenWidthAndShowTheirRecords)
{
    EXPECT_EQ(SchoolCollectionViewCell::sizeForScreenWidth(320).width, 145);
    // Compared with a tolerance because 89.61 has no exact binary form; the whole numbers around
    // it can be compared directly.
    EXPECT_NEAR(SchoolCollectionViewCell::sizeForScreenWidth(320).height, 89.61, 1e-9);
    EXPECT_EQ(StudentCollectionViewCell::sizeForScreenWidth(320).width, 67);
    EXPECT_EQ(StudentCollectionViewCell::sizeForScreenWidth(320).height, 91);
    EXPECT_EQ(ClassCollectionViewCell::sizeForCell().width, SchoolCollectionViewCell::sizeForCell().width);

    auto page = openSelector();
    answer(kSchools, rows("s", 1));
    answer(kClasses, rows("c", 2));
    auto& classes = *page->classCollectionView();
    classes.layoutIfNeeded();
    auto tile = std::dynamic_pointer_cast<ClassCollectionViewCell>(classes.cellForItemAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->classNameLabel()->text(), "名c2");
    // The second record of rows("c", 2) has count 30 + 2, which the tile puts in brackets with its
    // unit.
    EXPECT_EQ(tile->classCount()->text(), "(32人)");
    // The two labels are placed around the middle of the tile: the name ends 2 above it and the
    // count starts 2 below it, leaving a gap of 4 whatever the height of the tile.
    const double middle = tile->bounds().size.height / 2;
    EXPECT_NEAR(tile->classNameLabel()->frame().maxY(), middle - 2, 1e-9);
    EXPECT_NEAR(tile->classCount()->frame().origin.y, middle + 2, 1e-9);

    tapTile(classes, 0);
    auto reply = rows("k", 2, "childName");
    // setString takes the value first and the key second. Only the second child gets a picture
    // address, so the first, checked below, has to show the default picture.
    reply->getItem(1)->setString("http://127.0.0.1:1/none.png", "headImgUrl");
    answer(kStudents, reply);
    auto& students = *page->studentCollectionView();
    students.layoutIfNeeded();
    auto child = std::dynamic_pointer_cast<StudentCollectionViewCell>(students.cellForItemAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->nameLabel()->text(), "名k1");
    EXPECT_EQ(child->imageView()->image(), ImageMine::mine_baby_square_headpic_default());
    EXPECT_TRUE(child->selectIcon()->isHidden()) << "the selector binds with edit mode off";
    EXPECT_FALSE(child->bEditMode());
    // Compares the pointers: the tile holds the very record of the list, not a copy, so a change
    // to the record is seen by both.
    EXPECT_EQ(child->item(), page->studentItems()->getItem(0));
}

TEST_F(MultiLayerSelectorTest, ATileKeepsTheChildItShowsUntilItShowsAnother)
{
    auto page = openSelector();
    answer(kSchools, rows("s", 1));
    answer(kClasses, rows("c", 1));
    answer(kStudents, rows("k", 2, "childName"));
    auto& students = *page->studentCollectionView();
    students.layoutIfNeeded();
    auto tile = std::dynamic_pointer_cast<StudentCollectionViewCell>(students.cellForItemAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(tile);
    auto grid = page->studentCollectionView();

    // Each tile is handed a child that nothing but the tile holds.
    struct Case {
        bool mode;
        bool markShown;
    };
    for (const Case c : { Case { true, true }, Case { false, false } }) {
        SCOPED_TRACE(c.mode ? "edit mode" : "plain");
        // Watches the child without owning it. The block below ends the test's own reference, so
        // after it only the tile can keep the child alive.
        std::weak_ptr<DataItem> shown;
        {
            auto child
                = DataItem::fromDictionary({ { "id", "k9" }, { "childName", "名k9" }, { "LocalSelected", true } });
            shown = child;
            tile->bindCellData(child, { 0, 0 }, grid, c.mode);
        }
        ASSERT_TRUE(tile->item()) << "the tile holds the child it shows";
        EXPECT_EQ(tile->item(), shown.lock());
        EXPECT_EQ(tile->nameLabel()->text(), "名k9");
        // Binding in edit mode writes to the record itself: LocalSelected starts as true and
        // becomes false. In plain mode it stays true, and the mark is hidden all the same.
        EXPECT_EQ(tile->item()->getBool("LocalSelected"), !c.mode) << "edit mode shows the child unticked";
        EXPECT_EQ(tile->selectIcon()->isHidden(), !c.markShown);

        // Binding another child has to replace the reference the tile holds. If the tile kept the
        // old one anywhere, the weak pointer would not expire.
        tile->bindCellData(page->studentItems()->getItem(1), { 0, 1 }, grid, c.mode);
        EXPECT_TRUE(shown.expired()) << "a reused tile lets go of the child it showed";
        EXPECT_EQ(tile->nameLabel()->text(), "名k2");
    }
}

} // namespace
