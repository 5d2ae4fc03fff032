#include "shared/pages/media/ImagePicker.h"
#include "shared/pages/media/VPImageCropperViewController.h"

#include "MediaTestSupport.h"

#include "kit/tips/UIConfirmView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using media_testing::photo;
using testing_support::shownTip;

class PickerHostPage : public BaseViewController { };

class ImagePickerTest : public testing_support::PageTest {
protected:
    ImagePickerTest()
    {
        media_testing::installCamera(photo(64, 48));
        open<PickerHostPage>();
    }

    std::shared_ptr<media::ImagePickerController> systemPicker()
    {
        return std::dynamic_pointer_cast<media::ImagePickerController>(ImagePicker::sharedImagePicker()->presented());
    }
    std::shared_ptr<VPImageCropperViewController> cropper()
    {
        return std::dynamic_pointer_cast<VPImageCropperViewController>(ImagePicker::sharedImagePicker()->presented());
    }
    // The system picker hands over `image`, as when the user picks it.
    void pick(ui::ImagePtr image)
    {
        auto picker = systemPicker();
        ASSERT_TRUE(picker);
        ImagePicker::sharedImagePicker()->didFinishPickingImage(*picker, std::move(image));
        settle();
        advance(kAnimationSeconds);
    }
    void chooseInSheet(int index)
    {
        auto sheet = ImagePicker::sharedImagePicker()->actionSheet();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(ui::testing::tap(*sheet->buttonAtIndex(index)));
        settle();
        advance(kAnimationSeconds);
    }

    std::vector<ui::ImagePtr> delivered;
    ImagePicker::Callback keep = [this](ui::ImagePtr image) { delivered.push_back(image); };
};

TEST_F(ImagePickerTest, ActionSheetOffersCameraAlbumAndCancel)
{
    auto picker = ImagePicker::showNormalPicker(shownPage(), keep);
    ASSERT_TRUE(picker);
    auto sheet = picker->actionSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册中选取");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");

    chooseInSheet(2);
    EXPECT_FALSE(picker->isShowing());
    EXPECT_TRUE(ImagePicker::showNormalPicker(shownPage(), keep)) << "a cancelled pick lets the next one open";
}

TEST_F(ImagePickerTest, SizeLimitsOfTheEntries)
{
    struct Case {
        std::function<std::shared_ptr<ImagePicker>(const std::shared_ptr<ui::ViewController>&, ImagePicker::Callback)>
            entry;
        int w, h;
        std::string tip; // empty: delivered
        int deliveredLongSide;
    };
    const std::vector<Case> cases {
        { ImagePicker::showPhotoLibraryPicker, 2048, 1536, "", 2048 },
        { ImagePicker::showPhotoLibraryPicker, 2049, 1536, "", 2048 },
        { ImagePicker::showPhotoLibraryPicker, 639, 1000, "你选择的图片太小，高宽必须大于 640x640", 0 },
        { ImagePicker::showPhotoCameraPicker, 1000, 639, "你选择的图片太小，高宽必须大于 640x640", 0 },
    };
    for (const auto& c : cases) {
        delivered.clear();
        auto picker = c.entry(shownPage(), keep);
        ASSERT_TRUE(picker);
        settle();
        advance(kAnimationSeconds);
        pick(photo(c.w, c.h));
        if (c.tip.empty()) {
            ASSERT_EQ(delivered.size(), 1u) << c.w << "x" << c.h;
            EXPECT_EQ(std::max(delivered[0]->size().width, delivered[0]->size().height), c.deliveredLongSide);
            EXPECT_FALSE(picker->isShowing());
        } else {
            EXPECT_TRUE(delivered.empty());
            EXPECT_EQ(shownTip(), c.tip);
            EXPECT_TRUE(systemPicker()) << "the picker stays open";
            systemPicker()->cancel();
            settle();
            advance(kAnimationSeconds);
            EXPECT_FALSE(picker->isShowing());
        }
    }
}

TEST_F(ImagePickerTest, CropEntryCropsSquareAndScalesTo512)
{
    auto picker = ImagePicker::showCropImagePicker(shownPage(), keep);
    chooseInSheet(1);
    pick(photo(99, 300));
    EXPECT_EQ(shownTip(), "你选择的图片太小，高宽必须大于 100x100");
    EXPECT_FALSE(cropper());

    pick(photo(3000, 2000));
    auto crop = cropper();
    ASSERT_TRUE(crop) << "the system picker closes and the square cropper opens";
    EXPECT_DOUBLE_EQ(crop->cropFrame().height(), crop->cropFrame().width());
    EXPECT_TRUE(ImagePicker::showNormalPicker(shownPage(), keep) == nullptr) << "the crop step still holds the pick";

    ASSERT_TRUE(ui::testing::tap(*crop->okButton()));
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->size().width, 512);
    EXPECT_EQ(delivered[0]->size().height, 512);
    EXPECT_FALSE(picker->isShowing());
    EXPECT_FALSE(cropper());
}

TEST_F(ImagePickerTest, CallerRateShapesTheCropWindow)
{
    auto picker = ImagePicker::showCropImagePicker(shownPage(), keep);
    picker->setCroppingRate(0.5625);
    chooseInSheet(1);
    pick(photo(1600, 1200));
    auto crop = cropper();
    ASSERT_TRUE(crop);
    EXPECT_DOUBLE_EQ(crop->cropFrame().height(), ui::Screen::kWidth * 0.5625);
    EXPECT_EQ(picker->minSize().width, 100);
    EXPECT_EQ(picker->maxSize().width, 512);
    ASSERT_TRUE(ui::testing::tap(*crop->cancelButton()));
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(picker->isShowing());
    EXPECT_EQ(picker->croppingRate(), 0);
}

TEST_F(ImagePickerTest, SecondPickWhileOneRunsIsIgnored)
{
    auto first = ImagePicker::showPhotoLibraryPicker(shownPage(), keep);
    ASSERT_TRUE(first);
    bool secondCalled = false;
    EXPECT_FALSE(ImagePicker::showPhotoCameraPicker(shownPage(), [&](ui::ImagePtr) { secondCalled = true; }));
    settle();
    advance(kAnimationSeconds);
    pick(photo(800, 800));
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(secondCalled);
}

TEST_F(ImagePickerTest, ConfirmationCancelKeepsTheAlbumOpen)
{
    auto picker = ImagePicker::showPhotoLibraryPicker(shownPage(), keep);
    picker->setMakeSure(true);
    settle();
    advance(kAnimationSeconds);
    pick(photo(800, 800));
    auto confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message(), "使用这张图片吗？");
    confirm->clickedButtonAtIndex(1);
    settle();
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(systemPicker());

    pick(photo(800, 800));
    confirm = UIConfirmView::currentConfirm();
    ASSERT_TRUE(confirm);
    confirm->clickedButtonAtIndex(0);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(picker->makeSure()) << "reset when the pick ends";
}

TEST_F(ImagePickerTest, NoCameraEndsThePickWithATip)
{
    media_testing::installNoCamera();
    EXPECT_TRUE(ImagePicker::showPhotoCameraPicker(shownPage(), keep));
    EXPECT_EQ(shownTip(), "当前设备不支持拍照");
    EXPECT_FALSE(ImagePicker::sharedImagePicker()->isShowing());
}

TEST_F(ImagePickerTest, CameraShotTravelsThroughTheRealPicker)
{
    auto picker = ImagePicker::showPhotoCameraPicker(shownPage(), keep);
    settle();
    advance(kAnimationSeconds);
    auto camera = systemPicker();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->camera()->isRunning());
    // A 64 x 48 frame is below the minimum: the camera stays open.
    camera->takePicture();
    settle();
    EXPECT_EQ(shownTip(), "你选择的图片太小，高宽必须大于 640x640");
    auto source = std::static_pointer_cast<media::FrameSourceCamera>(camera->camera());
    source->pushFrame(photo(1000, 800));
    camera->takePicture();
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(delivered.size(), 1u) << shownTip() << " " << source->stillsTaken();
    EXPECT_EQ(delivered[0]->size(), (ui::Size { 1000, 800 }));
    EXPECT_FALSE(picker->isShowing());
}

TEST_F(ImagePickerTest, PickWhosePagesWereClosedElsewhereDoesNotBlockTheNext)
{
    ImagePicker::showPhotoLibraryPicker(shownPage(), keep);
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(systemPicker());
    // Something else closes every presentation (a logout).
    AppControllers::mostRecentController()->dismissViewController(false);
    settle();
    EXPECT_TRUE(ImagePicker::showPhotoLibraryPicker(shownPage(), keep));
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(systemPicker());
    systemPicker()->cancel();
    settle();
    advance(kAnimationSeconds);
}

} // namespace
