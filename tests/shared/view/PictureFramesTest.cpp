// Where the shared pages and views draw their pictures: each picture lands on
// the frame its view is given (a smaller picture stretched over it, a larger
// one squeezed into it), never at the picture's own size or a place of its own.

#include "shared/datamodel/MediaItem.h"
#include "shared/form/picker/SexPickView.h"
#include "shared/pages/media/AddMediaGridCell.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/pages/media/ContinuousCaptureView.h"
#include "shared/pages/media/ImageGridCell.h"
#include "shared/pages/media/ImageGridView.h"
#include "shared/pages/media/ImageMultiPicker.h"

#include "shared/pages/media/MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/FileUtil.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/PageTest.h"
#include "support/PictureFit.h"
#include "support/UiTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// One picture and where it must land, in the coordinates of `root`.
struct Pin {
    // Text for the failure message only; the check itself uses the view and the frame.
    std::string what;
    std::shared_ptr<ui::View> view;
    ui::Rect frame;
};

// A group of pictures that share one coordinate system. A null root stands for a scene that could
// not be set up, which the caller has to test before using the pins.
struct Scene {
    std::string name;
    std::shared_ptr<ui::View> root;
    std::vector<Pin> pins;
};

class FramesHostPage : public BaseViewController { };

class PictureFramesTest : public testing_support::PageTest {
protected:
    // The ASSERT leaves only this helper, so a missing view ends the check of its own scene while
    // a caller that loops goes on with the next one.
    static void expectPinned(const Scene& scene)
    {
        for (const Pin& pin : scene.pins) {
            ASSERT_TRUE(pin.view) << scene.name << ": " << pin.what << " not found";
            EXPECT_TRUE(ui::testing::pictureDrawnAt(*pin.view, *scene.root, pin.frame))
                << scene.name << ": " << pin.what;
        }
    }

    // The album multi-picker over two photos: a photo tile and the camera tile.
    Scene albumGrid()
    {
        // The folder is set and filled before the picker opens, so that the picker finds exactly
        // these two photos. They take items 0 and 1, which puts the camera tile at item 2.
        services::PhotoAlbum::shared()->setFolder(root() + "/album");
        os::file::makeDirectories(root() + "/album");
        for (const char* name : { "/album/a.png", "/album/b.png" })
            os::file::writeAtomically(root() + name, *media_testing::scene(320, 320, 1)->pngData());
        open<FramesHostPage>();
        ImageMultiPicker::showMultiPickerWithMax(shownPage(), 9, false, [](DataItemArrayPtr) {});
        settle();
        advance(kAnimationSeconds);
        auto page = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
        // This function returns a value, so ASSERT macros cannot be used in it. Failures come back
        // as a scene with a null root, and the test asserts on that.
        if (!page || !waitFor([&] { return page->isLoaded(); }, 2))
            return { "album grid", nullptr, {} };
        advance(0.3);
        services::PhotoAlbum::shared()->waitUntilIdle();
        settle();
        // Touching the first photo selects it, which is what gives it a tick to check. The cells
        // are looked up only after the reload, so the ones measured are those on show.
        page->gridView()->onTouch(0);
        page->gridView()->reloadData();
        settle();
        auto grid = page->gridView();
        // The qualified name calls the collection view's own lookup directly, whatever the grid
        // class declares under the same name.
        auto photo = std::dynamic_pointer_cast<ImageGridCell>(
            grid->ui::CollectionView::cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
        auto camera = std::dynamic_pointer_cast<ImageGridCell>(
            grid->ui::CollectionView::cellForItemAtIndexPath(ui::IndexPath::forItem(2, 0)));
        if (!photo || !camera || !camera->isCameraTile())
            return { "album grid", nullptr, {} };
        const double side = photo->bounds().width();
        // Turns a rectangle in a tile's coordinates into the grid's, since the grid is this
        // scene's root. For a tile side of 100 the tick lies at x 73 to 96, leaving 4 on the right
        // as well as on top.
        const auto at = [&](const std::shared_ptr<ImageGridCell>& cell, ui::Rect r) {
            return ui::Rect(cell->convertRectTo(r, grid.get()));
        };
        return { "album grid", grid,
            {
                { "tick, 23 x 23 at (side - 27, 4)", photo->selectIcon(), at(photo, { side - 27, 4, 23, 23 }) },
                { "photo filling its tile", photo->imageView(), at(photo, { 0, 0, side, side }) },
                { "camera tile's plus filling the tile", camera->imageView(), at(camera, { 0, 0, side, side }) },
            } };
    }
};

TEST_F(PictureFramesTest, AlbumGridTicksAndCameraTile)
{
    Scene scene = albumGrid();
    ASSERT_TRUE(scene.root) << "the picker did not show its two photos and the camera tile";
    expectPinned(scene);
}

TEST_F(PictureFramesTest, SmallViewsDrawTheirPicturesOnTheirFrames)
{
    signIn();
    auto host = ui::View::create({ 0, 0, 375, 667 });
    std::vector<Scene> scenes;

    // The sex picker: each choice's icon 23 x 23 at (2, 2) in its choice.
    auto sex = SexPickView::init();
    host->addSubview(sex);
    // The choices' corners are converted to the host's coordinates first, so the icons' offset of
    // 2 can be added to them. A choice at (50, 10) puts its icon at (52, 12).
    const ui::Point male = sex->male()->convertPointTo({ 0, 0 }, host.get());
    const ui::Point female = sex->female()->convertPointTo({ 0, 0 }, host.get());
    scenes.push_back({ "sex picker", host,
        {
            { "male icon", sex->maleIcon(), { male.x + 2, male.y + 2, 23, 23 } },
            { "female icon", sex->femaleIcon(), { female.x + 2, female.y + 2, 23, 23 } },
        } });

    // The continuous camera: a 30 x 30 shutter whose picture is larger, and a 32 x 32 flash.
    media_testing::installCamera(media_testing::scene(640, 640, 2));
    // With these sizes the shutter belongs at (172.5, 424) and the flash at (335, 3).
    const double W = 375, H = 460;
    auto capture = ContinuousCaptureView::create({ 0, 0, W, H });
    auto buttons = ui::testing::findAll<ui::Button>(*capture);
    std::shared_ptr<ui::Button> shutter, flash;
    // The buttons are told apart by width alone. If a width matches none, the pointer stays null
    // and expectPinned reports that button as not found.
    for (auto& button : buttons) {
        if (button->frame().width() == 30)
            shutter = button;
        else if (button->frame().width() == 32)
            flash = button;
    }
    scenes.push_back({ "continuous camera", capture,
        {
            { "shutter, 30 x 30 at ((W - 30) / 2, H - 36)", shutter, { (W - 30) / 2, H - 36, 30, 30 } },
            { "flash, 32 x 32 at (W - 40, 3)", flash, { W - 40, 3, 32, 32 } },
        } });

    for (const Scene& scene : scenes)
        expectPinned(scene);
}

TEST_F(PictureFramesTest, UploadGridAddTileFillsThePictureSpot)
{
    signIn();
    auto page = open<FramesHostPage>();
    auto grid = AddMediaGridView::create();
    page->view()->addSubview(grid);
    // One medium in the list makes item 0 the medium's tile and item 1 the add tile.
    grid->mediaItems()->addItem(MediaItem::withPicture(media_testing::scene(400, 400, 3)));
    grid->show();
    settle();
    auto medium = std::dynamic_pointer_cast<AddMediaGridCell>(
        grid->ui::CollectionView::cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    auto add = std::dynamic_pointer_cast<AddMediaGridCell>(
        grid->ui::CollectionView::cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0)));
    ASSERT_TRUE(medium && add);
    // S is the tile's side and G the strip left free at its top and right. A tile of 90 has its
    // picture at (0, 12), 78 x 78, reaching the left and bottom edges. The add tile must use the
    // same spot as a real picture.
    const double S = add->bounds().width(), G = 12;
    const auto at = [&](const std::shared_ptr<AddMediaGridCell>& cell, ui::Rect r) {
        return ui::Rect(cell->convertRectTo(r, grid.get()));
    };
    expectPinned({ "upload grid", grid,
        {
            { "medium's picture", medium->imageView(), at(medium, { 0, G, S - G, S - G }) },
            { "add tile's picture", add->imageView(), at(add, { 0, G, S - G, S - G }) },
        } });
}

} // namespace
