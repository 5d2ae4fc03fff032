/*
 * Checks four kinds of picture tiles: two grids that size themselves by picture count, a mosaic
 * that also shows a video, and a recipe tile that is reused. The layout tests feed records to a
 * view and compare tile frames with worked-out numbers. The tap tests put the view on an open
 * page, tap a tile and look at the controller that was presented. Only the recipe test serves a
 * real picture, since it depends on a download arriving late.
 */
#include "shared/view/BaseImageView.h"
#include "shared/view/JigsawView.h"
#include "shared/view/LittleVideoView.h"
#include "shared/view/NiceImageView.h"
#include "shared/view/RecipeGridCell.h"
#include "shared/view/RecipeGridView.h"

#include "kit/app/AppControllers.h"
#include "shared/pages/chat/ChatVideoViewController.h"
#include "shared/pages/media/BigPhotoViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/external/FSImageViewer/FSImageSource.h"
#include "kit/external/WebImageManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageMine.h"
#include "support/LoopbackServer.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

// Gives every record its own address by index, so that no two pictures in a grid are the same.
DataItemArrayPtr pictures(int count)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(
            DataItem::fromDictionary({ { "imgUrl", "http://127.0.0.1:1/p" + std::to_string(i) + ".jpg" } }));
    return list;
}

// The class circle's grid: only the tile sizes differ.
class WideTileImageView : public BaseImageView {
public:
    ui::Size oneSize() const override { return { 200, 120 }; }
    ui::Size moreSizeWithCount(double) const override { return { 70, 70 }; }
};

class GridHostPage : public BaseViewController { };

class PictureGridsTest : public testing_support::PageTest { };

TEST_F(PictureGridsTest, BaseImageViewSizesFollowTheCount)
{
    struct Case {
        int count;
        double height;
        double width;
        int shown;
    };
    // Tiles are 5 apart. One picture is 150 square, four make two rows of 110 (2 * 110 + 5 = 225),
    // and other counts use 88 in rows of three. Five pictures give a width of 3 * 88 + 2 * 5 = 274
    // and a height of 2 * 88 + 5 = 181. Past nine, nothing more is shown.
    for (auto c : { Case { 1, 150, 150, 1 }, Case { 2, 88, 181, 2 }, Case { 3, 88, 274, 3 }, Case { 4, 225, 225, 4 },
             Case { 5, 181, 274, 5 }, Case { 6, 181, 274, 6 }, Case { 7, 274, 274, 7 }, Case { 9, 274, 274, 9 },
             Case { 12, 274, 274, 9 } }) {
        auto grid = BaseImageView::create();
        // Only the origin matters here: setItems works out the size and must leave the origin
        // alone.
        grid->setFrame({ 10, 20, 0, 0 });
        auto list = pictures(c.count);
        EXPECT_DOUBLE_EQ(BaseImageView::calcHeight(list), c.height) << c.count;
        grid->setItems(list);
        EXPECT_DOUBLE_EQ(grid->frame().height(), c.height) << c.count;
        EXPECT_DOUBLE_EQ(grid->frame().width(), c.width) << c.count;
        EXPECT_EQ(grid->frame().origin, (ui::Point { 10, 20 }));
        int shown = 0;
        for (auto& view : grid->imageViews())
            shown += view->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shown) << c.count;
    }
    EXPECT_DOUBLE_EQ(BaseImageView::calcHeight(nullptr), 0);
    EXPECT_DOUBLE_EQ(BaseImageView::calcHeight(DataItemArray::create()), 0);
}

TEST_F(PictureGridsTest, BaseImageViewLaysOutTilesReusesViewsAndHidesWhenEmpty)
{
    auto grid = BaseImageView::create();
    grid->setItems(pictures(4));
    ASSERT_EQ(grid->imageViews().size(), 4u);
    // Four pictures stand two to a row, so the last one is in the second row and column, at 110 +
    // 5 = 115.
    EXPECT_EQ(grid->imageViews()[3]->frame(), (ui::Rect { 115, 115, 110, 110 }));
    EXPECT_EQ(grid->imageViews()[3]->tag(), 3);

    grid->setItems(pictures(5));
    // With five pictures the rows hold three again. Index 4 is the middle of the second row, at 88
    // + 5 = 93, so views kept from the layout of four must be moved and resized.
    EXPECT_EQ(grid->imageViews()[4]->frame(), (ui::Rect { 93, 93, 88, 88 }));
    grid->setItems(pictures(2));
    EXPECT_EQ(grid->imageViews().size(), 5u) << "picture views are reused";
    EXPECT_TRUE(grid->imageViews()[4]->isHidden());

    grid->setItems(pictures(0));
    EXPECT_TRUE(grid->isHidden());
    EXPECT_DOUBLE_EQ(grid->frame().height(), 0);
    // An empty list hides the whole grid, so the next list with pictures has to show it again as
    // well as lay it out.
    grid->setItems(pictures(1));
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->imageViews()[0]->frame(), (ui::Rect { 0, 0, 150, 150 }));

    // A derived grid changes the tile sizes and with them its heights.
    WideTileImageView wide;
    // calcHeight is static and cannot see a derived class's sizes, so this goes through the
    // object. Seven pictures need three rows: 3 * 70 + 2 * 5 = 220.
    EXPECT_DOUBLE_EQ(wide.calcHeightWithSizes(pictures(1)), 120);
    EXPECT_DOUBLE_EQ(wide.calcHeightWithSizes(pictures(7)), 3 * 70 + 2 * 5);
}

TEST_F(PictureGridsTest, NiceImageViewHeightsAndTiles)
{
    struct Case {
        int count;
        double height;
    };
    // A single picture takes the full width at a ratio of 0.618. Otherwise each row of three adds
    // a third of the width, 100 here, and twelve pictures stop at three rows.
    for (auto c : { Case { 0, 0 }, Case { 1, 300 * 0.618 }, Case { 2, 100 }, Case { 3, 100 }, Case { 4, 200 },
             Case { 6, 200 }, Case { 7, 300 }, Case { 12, 300 } })
        EXPECT_DOUBLE_EQ(NiceImageView::calcHeight(pictures(c.count), 300), c.height) << c.count;

    auto grid = NiceImageView::create({ 0, 0, 300, 300 });
    grid->setItems(pictures(7));
    ASSERT_EQ(grid->images().size(), 7u);
    // Cells are 100 square and each picture is inset by 1, leaving 98. Index 4 is at row 1, column
    // 1, and index 6 starts row 2.
    EXPECT_EQ(grid->images()[0]->frame(), (ui::Rect { 1, 1, 98, 98 }));
    EXPECT_EQ(grid->images()[4]->frame(), (ui::Rect { 101, 101, 98, 98 }));
    EXPECT_EQ(grid->images()[6]->frame(), (ui::Rect { 1, 201, 98, 98 }));
    grid->setItems(pictures(1));
    // A lone picture has no inset and fills the full width.
    EXPECT_EQ(grid->images()[0]->frame(), (ui::Rect { 0, 0, 300, 300 * 0.618 }));
    EXPECT_TRUE(grid->images()[1]->isHidden());
    grid->setItems(pictures(12));
    EXPECT_EQ(grid->images().size(), 9u);
}

TEST_F(PictureGridsTest, TappingATileOpensTheViewerAtThatPicture)
{
    auto page = open<GridHostPage>();
    auto base = BaseImageView::create();
    base->setFrame({ 10, 10, 0, 0 });
    page->view()->addSubview(base);
    base->setItems(pictures(5));
    // Five pictures make the first grid 181 high, so it ends at 191, well above this one, and
    // neither covers the other's tiles.
    auto nice = NiceImageView::create({ 0, 300, 300, 200 });
    page->view()->addSubview(nice);
    nice->setItems(pictures(3));

    struct Case {
        std::shared_ptr<ui::ImageView> tile;
        long index;
    };
    // Neither tile is the first of its grid, so a viewer that simply opened at the start would
    // fail.
    for (auto c : { Case { base->imageViews()[3], 3 }, Case { nice->images()[2], 2 } }) {
        ASSERT_TRUE(ui::testing::tap(*c.tile));
        settle();
        // The this-> is needed: the new local has the same name as the method and already hides it
        // in its own initializer.
        auto navigation = this->navigation()->presentedViewController();
        ASSERT_TRUE(navigation);
        auto viewer = std::dynamic_pointer_cast<BigPhotoViewController>(
            std::static_pointer_cast<ui::NavigationController>(navigation)->topViewController());
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->currentImageIndex(), c.index);
        // The viewer is closed and its animation run out before the next round, so that the next
        // presented controller found is a new one.
        viewer->closeViewController();
        settle();
        advance(kAnimationSeconds);
    }
}

DataItemPtr message(int type, int pictures)
{
    auto record = DataItem::fromDictionary({ { "type", type }, { "videoUrl", "http://127.0.0.1:1/v.mp4" } });
    // The int parameter hides the function of the same name, hence the leading ::. The video
    // address is set whatever the type, so a record of type 1 also shows that the type decides and
    // not the address.
    record->setDataItemArray(::pictures(pictures), "pic");
    return record;
}

TEST_F(PictureGridsTest, JigsawViewLaysOutUpToFourPicturesInItsPuzzle)
{
    auto mosaic = JigsawView::create({ 0, 0, 300, 200 });
    using R = ui::Rect;
    // Each tile is 1 less than half the mosaic: 300 / 2 - 1 = 149 and 200 / 2 - 1 = 99. The second
    // column starts at 150.5 and the second row at 100.5, which leaves a gap of 1.5.
    const double w = 149, right = 150.5, lower = 100.5, half = 99;
    struct Case {
        int count;
        std::vector<R> tiles;
    };
    const std::vector<Case> cases {
        { 1, { R { 0, 0, 300, 200 } } },
        { 2, { R { 0, 0, w, 200 }, R { right, 0, w, 200 } } },
        { 3, { R { 0, 0, w, 200 }, R { right, 0, w, half }, R { right, lower, w, half } } },
        { 4, { R { 0, 0, w, half }, R { right, 0, w, half }, R { 0, lower, w, half }, R { right, lower, w, half } } },
        { 5, { R { 0, 0, w, half }, R { right, 0, w, half }, R { 0, lower, w, half }, R { right, lower, w, half } } },
    };
    for (const auto& c : cases) {
        // Held in a local because the mosaic does not keep its record alive.
        auto record = message(1, c.count);
        mosaic->setDetail(record);
        // Tags start at 1 and the expected tiles at 0. The fifth picture gets no tile, so its case
        // repeats the frames of four.
        for (int tag = 1; tag <= 4; ++tag) {
            auto view = mosaic->imageViewWithTag(tag);
            const bool shown = tag <= int(c.tiles.size());
            EXPECT_EQ(!view->isHidden(), shown) << c.count << " pictures, tile " << tag;
            if (shown)
                EXPECT_EQ(view->frame(), c.tiles[std::size_t(tag - 1)]) << c.count << " pictures, tile " << tag;
        }
        EXPECT_TRUE(mosaic->videoView()->isHidden());
    }
}

TEST_F(PictureGridsTest, JigsawViewVideoMissingAddressesAndUnknownTypes)
{
    auto mosaic = JigsawView::create({ 0, 0, 300, 200 });
    auto record = message(1, 2);
    record->getDataItemArray("pic")->getItem(1)->setString("", "imgUrl");
    mosaic->setDetail(record);
    EXPECT_EQ(mosaic->imageViewWithTag(2)->image(), ImageMine::mine_mom_circle_headpic());

    // The local keeps the record alive until the tap below, which needs its video address.
    auto video = message(2, 0);
    mosaic->setDetail(video);
    EXPECT_FALSE(mosaic->videoView()->isHidden());
    open<GridHostPage>()->view()->addSubview(mosaic);
    mosaic->onPlayerTap();
    settle();
    advance(kAnimationSeconds);
    auto player = std::dynamic_pointer_cast<ChatVideoViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->url(), "http://127.0.0.1:1/v.mp4");
    player->onTouch();
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(mosaic->videoView()->tag(), JigsawView::kVideoTag);
    EXPECT_TRUE(mosaic->imageViewWithTag(1)->isHidden());

    // Another type shows nothing rather than the previous record's content.
    mosaic->setDetail(message(1, 3));
    // This record has three pictures, yet its type is neither 1 nor 2, so they stay hidden along
    // with the tiles just shown.
    mosaic->setDetail(message(3, 3));
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_TRUE(mosaic->imageViewWithTag(tag)->isHidden());
    EXPECT_TRUE(mosaic->videoView()->isHidden());

    // The mosaic only borrows the record its cell shows: once the cell lets it go, a tap
    // finds nothing and opens nothing.
    std::weak_ptr<DataItem> shown;
    {
        // This local is the record's only owner. When the block ends the record must be gone,
        // which proves that the mosaic held no owning reference.
        auto brief = message(1, 1);
        shown = brief;
        mosaic->setDetail(brief);
        EXPECT_EQ(mosaic->detail(), brief);
    }
    EXPECT_TRUE(shown.expired());
    EXPECT_FALSE(mosaic->detail());
}

TEST_F(PictureGridsTest, JigsawViewTapOpensTheViewerAtThePicture)
{
    auto page = open<GridHostPage>();
    auto mosaic = JigsawView::create({ 10, 10, 300, 200 });
    page->view()->addSubview(mosaic);
    auto record = message(1, 4);
    mosaic->setDetail(record);
    ASSERT_TRUE(ui::testing::tap(*mosaic->imageViewWithTag(3)));
    settle();
    auto presented = std::static_pointer_cast<ui::NavigationController>(navigation()->presentedViewController());
    ASSERT_TRUE(presented);
    auto viewer = std::dynamic_pointer_cast<BigPhotoViewController>(presented->topViewController());
    ASSERT_TRUE(viewer);
    // Tile tags count from 1 and the viewer from 0, so tag 3 opens index 2. The viewer still
    // receives all four pictures, not just the tapped one.
    EXPECT_EQ(viewer->currentImageIndex(), 2);
    EXPECT_EQ(viewer->imageSource()->numberOfImages(), 4);
    viewer->closeViewController();
    settle();
    advance(kAnimationSeconds);
}

TEST_F(PictureGridsTest, AReusedRecipeTileDropsThePictureItsLastRecordAskedFor)
{
    testing_support::LoopbackServer server;
    server.server().Get("/a.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(*ui::Image::filled(ui::Color::red(), { 40, 40 })->pngData(), "image/png");
    });
    server.start();
    auto grid = RecipeGridView::create();
    auto tile = std::make_shared<RecipeGridCell>();
    // The order matters: this first binding starts a download, and the second one, for a record
    // without a picture, must make its result unwanted.
    tile->gridViewBindCellData(*grid, DataItem::fromDictionary({ { "imgUrl", server.url("/a.png") } }), 0);
    // Reused for a record without a picture before the first one arrived.
    tile->gridViewBindCellData(*grid, DataItem::fromDictionary({ { "imgUrl", "" } }), 1);
    // Checking straight away would prove nothing, as the picture might still be on its way. The
    // test waits until no download is pending and lets the remaining work finish, and only then
    // looks at the tile.
    ASSERT_TRUE(waitFor([] { return WebImageManager::sharedManager()->pendingCount() == 0; }, 5));
    settle();
    EXPECT_EQ(tile->recipeImg()->image(), ImageCommon::placeholder_square());
}

} // namespace
