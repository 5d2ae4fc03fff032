// The pages with a picture carousel left alone, as a teacher leaves the app
// open on them: the carousel turns a page every 2.5 s, and each turn redraws
// only the carousel, never the whole window, and wakes the app only for it.

#include "shared/pages/courseware/CoursewareViewController.h"
#include "shared/view/PhotoPageControlView.h"
#include "teacher/pages/home/IndexViewController.h"

#include "kit/data/model/DataItemArray.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Window.h"

#include "HomeGridPageTest.h"
#include "support/ScreenTurns.h"
#include "support/UiTesting.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace ui::testing;
using testing_support::ScreenTurns;

class IdleCarouselPagesTest : public testing_support::HomeGridPageTest {
protected:
    IdleCarouselPagesTest()
    {
        useStandin();
        signIn(testing_support::demo::kTeacherWangPhone);
    }

    ui::Rect onScreen(ui::View& view) { return view.convertRectTo(view.bounds(), window().get()); }

    // Expects the home page on top of the navigation, so anything pushed must be popped before
    // this is called again. It returns a value, which rules out ASSERT; hence the null check
    // before the wait.
    std::shared_ptr<IndexViewController> home()
    {
        auto home = std::dynamic_pointer_cast<IndexViewController>(navigation()->topViewController());
        EXPECT_NE(home, nullptr) << "a teacher's first tab is the home grid";
        if (home)
            EXPECT_TRUE(waitFor([&] { return home->lastLoadDataSuccess(); }));
        return home;
    }

    std::shared_ptr<ui::ViewController> openTile(const std::string& title)
    {
        auto page = home();
        return page ? HomeGridPageTest::openTile(*page, title) : nullptr;
    }
};

TEST_F(IdleCarouselPagesTest, ACarouselPageTurnRedrawsOnlyTheCarouselAndWakesTheAppOnlyForIt)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> open;
    };
    const Case cases[] = {
        { "the home tab", [&]() -> std::shared_ptr<ui::ViewController> { return home(); } },
        { "课件", [&] { return openTile("课件"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = c.open();
        ASSERT_NE(page, nullptr);
        auto carousel = find<PhotoPageControlView>(*page->view());
        ASSERT_NE(carousel, nullptr);
        // With fewer than two pictures there would be no page to turn to.
        ASSERT_TRUE(waitFor([&] { return carousel->dataItems()->size() >= 2; }));
        // A first round of turns: each page's picture arrives (a new picture
        // is drawn in whatever the window shows around it).
        const int pages = int(carousel->dataItems()->size());
        // Waits for each page in turn and then for the wrap to the first: with 3 pages, for 1, 2
        // and 0. The limit of 5 s leaves room for two turns.
        for (int page = 1; page <= pages; ++page)
            ASSERT_TRUE(waitFor([&] { return carousel->photoPageControl().currentPage() == page % pages; }, 5));
        settle();

        const int firstPage = carousel->photoPageControl().currentPage();
        // Leaves the app idle for 10 s, which at 2.5 s a turn makes four turns.
        auto turns = ScreenTurns::idle(loop(), clock(), 10);
        // The remainder covers the wrap: from page 0 of 3, four turns end on page 1.
        EXPECT_EQ(carousel->photoPageControl().currentPage(), (firstPage + 4) % pages) << "four page turns";
        EXPECT_EQ(turns.wholeFrames, 0) << "no turn of the loop repaints the whole window";
        EXPECT_EQ(turns.wholeAsks(), 0);
        const ui::Rect area = onScreen(*carousel);
        // Each area asked for must lie inside the carousel; an entry without a rectangle has no
        // place to compare and is skipped.
        for (const auto& asked : turns.asked) {
            if (asked)
                EXPECT_TRUE(area.contains(*asked)) << "asked for " << asked->x() << "," << asked->y() << " "
                                                   << asked->width() << "x" << asked->height();
        }
        // Four turns with at most two wake-ups each give 8, and at least one each gives 4. A timer
        // running beside the carousel would push the count over the limit.
        EXPECT_LE(turns.wakeUps, 8) << "a page turn and its layout, nothing else";
        EXPECT_GE(turns.wakeUps, 4);

        // The next case starts from home(), which needs the home page back on top.
        navigation()->popToRootViewController(false);
        settle();
    }
}

} // namespace
