// Pages whose pictures arrive after their data, as they do on a first visit:
// the window is already drawn, and each arriving picture (its bytes served,
// decoded, handed to its view) repaints only the view that shows it, never
// the whole window.

#include "shared/pages/courseware/CoursewareViewController.h"
#include "teacher/pages/home/IndexViewController.h"

#include "kit/external/WebImageManager.h"
#include "kit/net/HttpEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "standin/StandinServer.h"

#include "HomeGridPageTest.h"
#include "support/ScreenTurns.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui::testing;
using testing_support::ScreenTurns;

class ArrivingPicturesTest : public testing_support::HomeGridPageTest {
protected:
    ArrivingPicturesTest()
    {
        useStandin();
        // The home tab's pictures are asked for while the sign-in shows it.
        standin().holdPicturesForTesting(true);
        signIn(testing_support::demo::kTeacherWangPhone);
    }

    std::shared_ptr<ui::ViewController> openTile(const std::string& title)
    {
        auto home = std::dynamic_pointer_cast<IndexViewController>(navigation()->topViewController());
        return home ? HomeGridPageTest::openTile(*home, title) : nullptr;
    }

    // Where the window shows pictures: every image view and button on it.
    std::vector<ui::Rect> pictureAreas()
    {
        std::vector<ui::Rect> areas;
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            if (view.isHidden() || view.alpha() <= 0)
                return;
            if (dynamic_cast<ui::ImageView*>(&view) || dynamic_cast<ui::Button*>(&view))
                areas.push_back(view.convertRectTo(view.bounds(), window().get()));
            for (const auto& child : view.subviews())
                walk(*child);
        };
        walk(*window());
        return areas;
    }
};

TEST_F(ArrivingPicturesTest, AnArrivingPictureRepaintsOnlyTheViewThatShowsIt)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> open;
    };
    const Case cases[] = {
        { "the home tab", [&]() -> std::shared_ptr<ui::ViewController> { return navigation()->topViewController(); } },
        { "课件", [&] { return openTile("课件"); } },
        { "班级圈", [&] { return openTile("班级圈"); } },
        { "校园食谱", [&] { return openTile("校园食谱"); } },
    };
    auto engine = env().singleton<HttpEngine>();
    auto pictures = WebImageManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin().holdPicturesForTesting(true);
        auto page = c.open();
        ASSERT_NE(page, nullptr);
        // The page's data is in and drawn; some of its pictures are on their way.
        ASSERT_GT(standin().heldPicturesForTesting(), 0u) << "the page asks for pictures not seen before";

        ScreenTurns arriving;
        standin().holdPicturesForTesting(false);
        ASSERT_TRUE(
            arriving.runUntil(loop(), [&] { return engine->activeCount() == 0 && pictures->pendingCount() == 0; }));

        EXPECT_EQ(arriving.wholeFrames, 0) << "no arriving picture repaints the whole window";
        EXPECT_EQ(arriving.wholeAsks(), 0);
        EXPECT_GT(arriving.asked.size(), 0u) << "the pictures are drawn where they arrive";
        const auto areas = pictureAreas();
        const ui::Rect shown = window()->bounds();
        for (const auto& asked : arriving.asked) {
            // A picture arriving for a view scrolled below the window may ask
            // for its place there: that paints nothing.
            if (!asked || !asked->intersects(shown))
                continue;
            const bool inside = std::any_of(areas.begin(), areas.end(),
                [&](const ui::Rect& area) { return area.insetBy(-0.5, -0.5).contains(*asked); });
            EXPECT_TRUE(inside) << "asked for " << asked->x() << "," << asked->y() << " " << asked->width() << "x"
                                << asked->height();
        }
        navigation()->popToRootViewController(false);
        settle();
    }
}

} // namespace
