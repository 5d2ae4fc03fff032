#include "shared/pages/media/VPImageCropperViewController.h"

#include "MediaTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

using media_testing::photo;
using Orientation = ui::Image::Orientation;

class CropperRecorder : public VPImageCropperDelegate {
public:
    void didFinished(VPImageCropperViewController&, ui::ImagePtr image) override { finished.push_back(image); }
    void imageCropperDidCancel(VPImageCropperViewController&) override { ++cancelled; }
    std::vector<ui::ImagePtr> finished;
    int cancelled = 0;
};

class VPImageCropperTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<VPImageCropperViewController> open(ui::ImagePtr image, double rate = 1.0)
    {
        auto cropper = VPImageCropperViewController::cropImage(std::move(image), rate);
        cropper->setDelegate(recorder);
        cropper->view();
        return cropper;
    }
    std::shared_ptr<CropperRecorder> recorder = std::make_shared<CropperRecorder>();
};

TEST_F(VPImageCropperTest, ZoomLimitFollowsTheShorterSide)
{
    struct Case {
        int w, h;
        double limit;
    };
    for (auto c : { Case { 200, 100, 1 }, Case { 250, 400, 2 }, Case { 1000, 1500, 3 }, Case { 90, 90, 1 } })
        EXPECT_EQ(VPImageCropperViewController::limitRatioFor(*photo(c.w, c.h)), c.limit) << c.w << "x" << c.h;
}

TEST_F(VPImageCropperTest, WindowIsCentredAndThePhotoFittedUnderIt)
{
    auto cropper = open(photo(750, 500), 1.0);
    const double w = ui::Screen::kWidth;
    EXPECT_EQ(cropper->cropFrame(), (ui::Rect { 0, (ui::Screen::kHeight - w) / 2, w, w }));
    // Wider than high: as high as the window, centred across it.
    ui::Rect fitted = cropper->oldFrame();
    EXPECT_DOUBLE_EQ(fitted.height(), w);
    EXPECT_DOUBLE_EQ(fitted.width(), w * 1.5);
    EXPECT_DOUBLE_EQ(fitted.x(), -w * 0.25);
    EXPECT_EQ(cropper->largeFrame().size, (ui::Size { fitted.width() * 3, fitted.height() * 3 }));
    EXPECT_EQ(cropper->showImgView()->frame(), fitted);

    ASSERT_TRUE(ui::testing::find<ui::Button>(*cropper->view(), "OK"));
    ASSERT_TRUE(ui::testing::find<ui::Button>(*cropper->view(), "Cancel"));
}

TEST_F(VPImageCropperTest, PinchSpringsBackWithinItsLimits)
{
    auto cropper = open(photo(400, 400));
    cropper->pinchBy(0.5);
    cropper->pinchEnded();
    EXPECT_EQ(cropper->latestFrame(), cropper->oldFrame()) << "smaller than fitted springs back";
    cropper->pinchBy(10);
    cropper->pinchEnded();
    EXPECT_DOUBLE_EQ(cropper->latestFrame().width(), cropper->largeFrame().width());
    // Still covering the window after the spring.
    EXPECT_TRUE(cropper->latestFrame().contains(cropper->cropFrame()));
}

TEST_F(VPImageCropperTest, DragFarRightSpringsBackToTheWindowEdge)
{
    auto cropper = open(photo(750, 500));
    cropper->panBy({ 400, 0 });
    cropper->panEnded();
    EXPECT_DOUBLE_EQ(cropper->latestFrame().x(), cropper->cropFrame().x());
    cropper->panBy({ -2000, 0 });
    cropper->panEnded();
    EXPECT_DOUBLE_EQ(cropper->latestFrame().maxX(), cropper->cropFrame().maxX());
}

TEST_F(VPImageCropperTest, CropAtTheEdgesTakesThePartUnderTheWindow)
{
    auto cropper = open(photo(750, 500));
    // Dragged to the left edge: the crop starts at the picture's left side.
    cropper->panBy({ 400, 0 });
    cropper->panEnded();
    ui::Rect rect = cropper->cropRectInPicture();
    EXPECT_NEAR(rect.x(), 0, 1e-9);
    EXPECT_NEAR(rect.width(), 500, 1e-9);
    auto cut = cropper->getSubImage();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), (ui::Size { 500, 500 }));
    EXPECT_GT(cut->colorAt(2, 2).r(), 0.9) << "the marked corner is inside";

    ASSERT_TRUE(ui::testing::tap(*cropper->okButton()));
    ASSERT_EQ(recorder->finished.size(), 1u);
    ASSERT_TRUE(ui::testing::tap(*cropper->cancelButton()));
    EXPECT_EQ(recorder->cancelled, 1);
}

TEST_F(VPImageCropperTest, TurnedPhotoIsCroppedUpright)
{
    // Stored 800 x 400, shown turned right: 400 wide and 800 high.
    auto cropper = open(photo(800, 400)->withOrientation(Orientation::Right));
    EXPECT_DOUBLE_EQ(cropper->oldFrame().width(), ui::Screen::kWidth);
    EXPECT_DOUBLE_EQ(cropper->oldFrame().height(), ui::Screen::kWidth * 2);
    cropper->panBy({ 0, 2000 });
    cropper->panEnded();
    auto cut = cropper->getSubImage();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->orientation(), Orientation::Up);
    EXPECT_EQ(cut->size(), (ui::Size { 400, 400 }));
    // The top of the shown photo: turned right, the marked corner is at the top right.
    EXPECT_GT(cut->colorAt(398, 2).r(), 0.9);
    EXPECT_LT(cut->colorAt(2, 2).r(), 0.5);
}

TEST_F(VPImageCropperTest, WithoutADelegateNothingIsTold)
{
    auto cropper = VPImageCropperViewController::cropImage(photo(300, 300), 1);
    cropper->view();
    EXPECT_TRUE(ui::testing::tap(*cropper->okButton()));
    EXPECT_TRUE(recorder->finished.empty());
}

} // namespace
