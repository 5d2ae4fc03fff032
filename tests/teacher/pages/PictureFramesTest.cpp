// Where the edition's pages draw their pictures: each picture lands on the
// frame its view is given (a smaller picture stretched over it, a larger one
// squeezed into it), never at the picture's own size or a place of its own.

#include "shared/pages/growth/LogPublishViewController.h"
#include "teacher/pages/classgroup/AuthorizationManage/AuthorizationManageViewController.h"
#include "teacher/pages/classgroup/HomePage/ClassGroupTeacherHomePage.h"
#include "teacher/pages/classgroup/NewManage/studentNews/CommentSubmitView.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationUnfinishedCell.h"
#include "teacher/pages/index/morningcheck/CheckViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckViewController.h"
#include "teacher/pages/leave/DisDealLeaveCell.h"
#include "teacher/pages/leave/LeaveViewController.h"
#include "teacher/pages/video/VideoDetailViewController.h"
#include "teacher/pages/video/VideoPlayViewCell.h"
#include "teacher/pages/video/VideoPlayViewController.h"

#include "shared/pages/media/MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/DataTableCell.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/image/ImageSns.h"
#include "shared/image/ImageToolbar.h"
#include "shared/util/UserInfo.h"
#include "support/DemoAccounts.h"
#include "support/PageTest.h"
#include "support/PictureFit.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

// One picture and where it must land, in the coordinates of `root`.
struct Pin {
    // Printed with a failed check, so it should state the expected place in words.
    std::string what;
    // Stays null when a lookup finds nothing; expectPinned() reports that by name. Both view
    // pointers are plain and own nothing, so the page or cell must stay held by the test while its
    // pins are checked.
    ui::View* view = nullptr;
    ui::View* root = nullptr;
    ui::Rect frame;
};

// Shared by the picture tests: a test opens a page or builds a cell, looks up the views in it, and
// hands their expected frames to expectPinned().
class PictureFramesTest : public testing_support::PageTest {
protected:
    // Runs before the test body, so pages open for a signed-in teacher.
    PictureFramesTest() { signIn(testing_support::demo::kTeacherWangPhone); }

    // A wrong frame is reported and the next pin is still checked, while a missing view ends the
    // loop. That fatal check returns from this helper only, so the calling test runs on after it.
    static void expectPinned(const std::vector<Pin>& pins)
    {
        for (const Pin& pin : pins) {
            // Must come before the line below, which dereferences both pointers.
            ASSERT_TRUE(pin.view && pin.root) << pin.what << ": not found";
            EXPECT_TRUE(ui::testing::pictureDrawnAt(*pin.view, *pin.root, pin.frame)) << pin.what;
        }
    }
    // The image view under `root` showing `picture` (a catalogue picture is one shared image).
    static ui::View* showing(ui::View& root, const ui::ImagePtr& picture)
    {
        // Compares image pointers, not pixels, so a copy of the same picture would not match. The
        // result is null when nothing matches, and otherwise lives only as long as the view tree
        // that holds it.
        auto view = ui::testing::find<ui::ImageView>(root, [&](ui::ImageView& v) { return v.image() == picture; });
        return view.get();
    }
    static std::size_t rowsOf(ListView& list)
    {
        // A section that is absent or has no data yet counts as 0 rows, so waitFor() can poll this
        // from the moment the page opens.
        auto section = list.dataOfSection(0);
        return section && section->listData() ? section->listData()->getItemsCount() : 0;
    }
};

TEST_F(PictureFramesTest, ClassGroupHomeLaceIsStretchedAcrossItsStrip)
{
    // The class and both replies are in place before the page opens, so that what it asks for
    // while opening is already answered.
    UserInfo::setClassId("301");
    service().reply("classgroup/getHomePageUnreadCount", R"({"result":true,"detailinfo":{}})");
    service().reply("classgroup/getClassMsgList", R"({"result":true,"totalcount":0,"items":[]})");
    auto page = open<ClassGroupTeacherHomePage>(true);
    settle();
    ASSERT_TRUE(page->tableHeader());
    auto& header = *page->tableHeader();
    // Taken from the laid-out header, so the expected strip follows the header's real width.
    const double W = header.bounds().width();
    expectPinned({
        { "lace, full width and 34 high at y 156", showing(header, ImageClassGroup::classring_home_lace()), &header,
            { 0, 156, W, 34 } },
    });
}

TEST_F(PictureFramesTest, ClassGroupRightsLaceKeepsTheStripsLacePlace)
{
    service().reply("classgroup/getAuthorizeForOrg", R"({"result":true,"totalcount":0,"items":[]})");
    auto page = open<AuthorizationManageViewController>(true);
    settle();
    ASSERT_TRUE(page->tipBar());
    auto& bar = *page->tipBar();
    // Unlike the home page's lace, this one has a fixed width of 775, whatever the width of the
    // bar.
    expectPinned({
        { "rights lace, 775 x 5.5 at the top left of the strip under the tip",
            showing(bar, ImageClassGroup::classring_empowermanage_lace_bg()), &bar, { 0, 30, 775, 5.5 } },
    });
}

TEST_F(PictureFramesTest, CommentBarButtonsFillTheirCirclesWithTheirPictures)
{
    auto bar = CommentSubmitView::init();
    // Places are counted from the right edge: on a screen 375 wide the share button starts at 333
    // and the praise button at 288, ending at 318, which leaves the gap of 15.
    const double sw = ui::Screen::kWidth;
    expectPinned({
        { "share, 30 x 30 at (sw - 42, 6.5)", bar->shareButton().get(), bar.get(), { sw - 42, 6.5, 30, 30 } },
        { "praise, 30 x 30 15 left of the share", bar->addNiceButton().get(), bar.get(),
            { sw - 42 - 15 - 30, 6.5, 30, 30 } },
    });
}

TEST_F(PictureFramesTest, UndoneParentRingIsFourPointsLargerThanTheHead)
{
    auto cell = std::static_pointer_cast<EducationUnfinishedCell>(
        DataTableCell::make<EducationUnfinishedCell>("undone", nullptr, { 0, 0 }));
    // The cell is built without a list, so the test gives it a size itself.
    cell->setFrame({ 0, 0, 375, 70 });
    auto parent = DataItem::create();
    parent->setString("李妈妈", "nickName");
    // The order matters: the data is set, then bound to the views, then laid out, and only after
    // that are frames measured.
    cell->setDetail(parent);
    cell->bindCellData();
    cell->layoutIfNeeded();
    auto* ring = showing(*cell, ImageSns::classring_chat_address_book_headpic());
    ASSERT_TRUE(ring);
    // Converted to the cell's coordinates, because the head's own frame is relative to its
    // superview while the ring is pinned against the cell.
    const ui::Rect head = cell->headImage()->convertRectTo(cell->headImage()->bounds(), cell.get());
    // Fixes the base of the ring's size: a negative inset of 4 moves the origin up and left by 4
    // and turns 50 x 50 into 58 x 58.
    EXPECT_EQ(head.size, (ui::Size { 50, 50 }));
    expectPinned({
        { "ring, the head's frame grown by 4 on every side", ring, cell.get(), head.insetBy(-4, -4) },
    });
}

TEST_F(PictureFramesTest, VideoPlayIconsAreSixtyPointsCentred)
{
    // One live lesson and an empty list of other videos, so row 0 of the live list is the one
    // under test.
    service().reply("video/getLssVideoList",
        R"({"result":true,"totalcount":1,"items":[{"id":"1","title":"公开课","startTime":"2026-12-15 09:00",
            "endTime":"2026-12-15 09:40","sessionStatus":2,"visitCount":"3","praiseCount":1}]})");
    service().reply("video/getVideoList", R"({"result":true,"totalcount":0,"items":[]})");
    auto home = open<VideoPlayViewController>(true);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*home->liveList()) == 1; }, 10));
    home->liveList()->layoutIfNeeded();
    // The cast gives null for a missing row as well as for a cell of another type, and the check
    // below stops on both.
    auto cell = std::dynamic_pointer_cast<VideoPlayViewCell>(home->liveList()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    auto& cover = *cell->cover();
    // Bounds, since the icon is pinned relative to the cover itself. A cover of 120 x 90 would put
    // the icon at (30, 15).
    const ui::Rect c = cover.bounds();

    // The detail page is opened with the same item that the row shows.
    auto item = home->liveList()->dataOfIndexPath({ 0, 0 });
    service().reply("comment/getCommentList", R"({"result":true,"totalcount":0,"items":[]})");
    auto detail = openWith(
        [&] { return VideoDetailViewController::openVideoDetailViewControllerWithTitle(shownPage(), "直播", item); });
    ASSERT_TRUE(detail && detail->videoView());
    auto& area = *detail->videoView();
    const ui::Rect a = area.bounds();
    expectPinned({
        { "row's play icon, 60 x 60 centred on the cover", cell->playIcon().get(), &cover,
            { c.midX() - 30, c.midY() - 30, 60, 60 } },
        { "detail's play icon, 60 x 60 centred in the video area", detail->imageView().get(), &area,
            { a.midX() - 30, a.midY() - 30, 60, 60 } },
    });
}

TEST_F(PictureFramesTest, MorningCheckScannerIconsLandOnTheirFrames)
{
    auto camera
        = std::make_shared<media::FrameSourceCamera>(std::vector<ui::ImagePtr> { media_testing::photo(640, 480) });
    // Set before the page opens, so that the scanner gets this camera, fed with one 640 x 480
    // photo, instead of a device. The lambda holds a shared pointer and hands out the same camera
    // on each call.
    media::Camera::setFactory([camera] { return camera; });
    auto page = openWith(
        [] { return CheckViewController::showCheckViewControllerWithNavBar<MorningCheckViewController>(shownPage()); });
    ASSERT_TRUE(page);
    auto& view = *page->view();
    const double W = ui::Screen::kWidth;
    // The button is known only by its background, so the lamp must be showing its selected picture
    // when the page opens.
    auto lamp = ui::testing::find<ui::Button>(view, [](ui::Button& b) {
        return b.currentBackgroundImage() == ImageMorningCheck::morning_check_icon_light_selected();
    });
    ASSERT_TRUE(lamp);
    auto scan = ui::testing::find<ui::Button>(view, [](ui::Button& b) {
        return b.currentBackgroundImage() == ImageMorningCheck::morning_check_icon_scan_selected();
    });
    ASSERT_TRUE(scan && scan->superview());
    // The torch's y is read from the button itself, so only its x, width and height are really
    // tested. With W at 375 it spans 309 to 345. The bar item is tested in both directions.
    std::vector<Pin> pins {
        { "torch, 36 x 36 at x W - 66", lamp.get(), lamp->superview(), { W - 66, lamp->frame().y(), 36, 36 } },
        { "bar item, 20 x 20 at (40, 5)", scan.get(), scan->superview(), { 40, 5, 20, 20 } },
    };
    expectPinned(pins);
    // Drops the factory and its hold on the camera, so later tests do not inherit it. It is
    // reached even when a pin fails.
    media::Camera::setFactory({});
}

TEST_F(PictureFramesTest, GrowthFormTypeArrowFillsItsNinePointSquare)
{
    auto form = openWith([] { return LogPublishViewController::openLogPublishViewController(shownPage(), "5001"); });
    ASSERT_TRUE(form && form->triangle() && form->triangle()->superview());
    auto& footer = *form->triangle()->superview();
    // The x of w - 19 is the gap of 10 plus the arrow's width of 9. The y is 17.5 in a height of
    // 44; dividing by 2.0 keeps the half that integer division would lose.
    const double w = footer.bounds().width();
    expectPinned({
        { "type arrow, 9 x 9, right edge 10 from the right, centred", form->triangle().get(), &footer,
            { w - 19, (44 - 9) / 2.0, 9, 9 } },
    });
}

TEST_F(PictureFramesTest, PendingLeaveRowTickAndArrow)
{
    // One pending request, which gives the list the single row the wait below looks for.
    service().reply(
        "leave/getLeaveListForOrg", R"({"result":true,"items":[{"id":"8101","childName":"李小雨","typeStr":"病假"}]})");
    auto page = open<LeaveViewController>(true);
    ASSERT_TRUE(waitFor([&] { return rowsOf(*page->listView1()) == 1; }, 10));
    page->listView1()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<DisDealLeaveCell>(page->listView1()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // The list's width stands for the cell's, so the row is expected to span the list. The arrow's
    // 20 is measured to its left edge: at 375 it runs from 355 to 365, leaving 10 free.
    const double W = page->listView1()->frame().width();
    expectPinned({
        { "tick, 16 x 16 at (10, 14)", cell->checkIcon().get(), cell.get(), { 10, 14, 16, 16 } },
        { "arrow, 10 x 16, 20 from the right edge, 7 from the top",
            showing(*cell, ImageToolbar::bar_icon_next_disabled()), cell.get(), { W - 20, 7, 10, 16 } },
    });
}

} // namespace
