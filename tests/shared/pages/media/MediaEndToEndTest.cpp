#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/pages/media/ImageMultiPicker.h"
#include "shared/pages/media/TakePhoto.h"
#include "shared/pages/media/VPImageCropperViewController.h"

#include "MediaTestSupport.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/FileUtil.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "standin/StandinServer.h"
#include "support/PageTest.h"

#include <httplib.h>

namespace {

using media_testing::photo;

// A posting page as the editors build it: the grid under a text, told of
// its height and of the addresses.
class PostingTestPage : public BaseViewController, public AddMediaDelegate {
public:
    std::string className() const override { return "PostingTestPage"; }
    void onMediaUrls(const std::string& text) override { urls.push_back(text); }
    void onResizeAddMediaGridView(AddMediaGridView&) override { ++resizes; }

    std::shared_ptr<AddMediaGridView> grid;
    std::vector<std::string> urls;
    int resizes = 0;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        grid = AddMediaGridView::create();
        grid->setUploadType(5);
        grid->setMyDelegate(os::sharedSelf(this));
        grid->setFrame({ 12, 120, grid->frame().width(), grid->frame().height() });
        view()->addSubview(grid);
        onResizeAddMediaGridView(*grid);
    }
};

class MediaEndToEndTest : public testing_support::PageTest { };

TEST_F(MediaEndToEndTest, PickTwoShootOneCropAndUploadAllThree)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto album = services::PhotoAlbum::shared();
    album->setFolder(root() + "/album");
    os::file::makeDirectories(root() + "/album");
    os::file::writeAtomically(root() + "/album/a1.png", *photo(900, 700, 0xFF22AA44)->pngData());
    os::file::writeAtomically(root() + "/album/a2.png", *photo(700, 900, 0xFF4422AA)->pngData());
    media_testing::installCamera(photo(1600, 1200, 0xFFCC8800));

    auto page = open<PostingTestPage>();
    page->view()->layoutIfNeeded();
    page->grid->layoutIfNeeded();

    // The add tile opens the album multi-picker.
    auto addTile = page->grid->ui::CollectionView::cellForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(addTile);
    ASSERT_TRUE(ui::testing::tap(*addTile));
    settle();
    advance(kAnimationSeconds);
    auto picker = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }, 2));
    advance(0.3);
    window()->layoutIfNeeded();
    picker->gridView()->layoutIfNeeded();
    ASSERT_GE(picker->view()->convertPointTo({ 0, 0 }, nullptr).y, 64) << "the grid starts under the bars";

    // Two album pictures ticked by taps, then one shot from the camera tile.
    for (int row : { 0, 1 }) {
        auto cell = picker->gridView()->ui::CollectionView::cellForItemAtIndexPath({ 0, row });
        ASSERT_TRUE(cell);
        ASSERT_TRUE(ui::testing::tap(*cell));
    }
    EXPECT_EQ(picker->title(), "(2/9)");
    auto cameraTile = picker->gridView()->ui::CollectionView::cellForItemAtIndexPath({ 0, 2 });
    ASSERT_TRUE(cameraTile);
    ASSERT_TRUE(ui::testing::tap(*cameraTile));
    settle();
    advance(kAnimationSeconds);
    auto camera = TakePhoto::sharedTakePhoto()->picker();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(ui::testing::tap(*camera->shutterButton()));
    ASSERT_TRUE(waitFor([&] { return picker->gridView()->selectedItems().size() == 3; }, 5));
    advance(kAnimationSeconds);
    EXPECT_EQ(picker->title(), "(3/9)");
    ASSERT_TRUE(picker->doneItem()->customView());
    ASSERT_TRUE(ui::testing::tap(*picker->doneItem()->customView()));
    ASSERT_TRUE(waitFor([&] { return page->grid->mediaItems()->getItemsCount() == 3; }, 5));
    advance(kAnimationSeconds);
    EXPECT_EQ(AppControllers::mostRecentController(), page);

    // The shot is cropped to a square, as the editor does before an upload.
    auto shot = page->grid->mediaItems()->getItem(2);
    auto cropper = VPImageCropperViewController::cropImage(MediaItem::picture(shot, "imgObj"), 1.0);
    cropper->view();
    MediaItem::setPicture(shot, cropper->getSubImage(), "cutImage");
    ASSERT_TRUE(MediaItem::picture(shot, "cutImage"));

    page->grid->requestUrls();
    ASSERT_TRUE(waitFor([&] { return !page->urls.empty(); }, 10));
    std::vector<std::string> addresses;
    std::string text = page->urls.back();
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find(',', start), text.size());
        addresses.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(addresses.size(), 3u) << text;

    // The stand-in serves the three pictures it was sent.
    httplib::Client client(standin().baseUrl());
    std::vector<ui::ImagePtr> served;
    for (const auto& address : addresses) {
        ASSERT_EQ(address.rfind(standin().baseUrl(), 0), 0u) << address;
        auto got = client.Get(address.substr(standin().baseUrl().size()));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200);
        served.push_back(ui::Image::decode(got->body));
        ASSERT_TRUE(served.back());
    }
    EXPECT_EQ(served[0]->size(), (ui::Size { 900, 700 }));
    EXPECT_EQ(served[1]->size(), (ui::Size { 700, 900 }));
    EXPECT_EQ(served[2]->size().width, served[2]->size().height) << "the cropped shot";

    // Deleting an uploaded tile removes it from the stand-in as well.
    std::string firstPath = addresses[0].substr(standin().baseUrl().size());
    std::string before = client.Get(firstPath)->body;
    page->grid->mediaCellOperate(1, 0);
    settle();
    EXPECT_EQ(page->grid->mediaItems()->getItemsCount(), 2u);
    EXPECT_NE(client.Get(firstPath)->body, before) << "the uploaded picture is no longer served";
}

} // namespace
