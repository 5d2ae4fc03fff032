#include "kit/constant/LibStrings.h"
#include "kit/view/EventLoadingView.h"
#include "kit/view/UILoadingView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class Owner : public EventLoadingViewDelegate {
public:
    void reloadByEventLoadingView(EventLoadingView&) override { ++reloads; }
    int reloads = 0;
};

class LoadingViewsTest : public testing_support::EnvironmentTest { };

TEST_F(LoadingViewsTest, LoadingViewKeepsItsMinimumSizeAndShowsOnceItHasText)
{
    auto view = UILoadingView::create({ 0, 0, 30, 10 });
    EXPECT_EQ(view->frame().size, (ui::Size { 50, 20 }));
    EXPECT_TRUE(view->isHidden());
    view->setText(std::nullopt);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->getText(), "");
    EXPECT_TRUE(view->activityView()->isAnimating());
}

TEST_F(LoadingViewsTest, SpinnerSitsLeftOfTheCentredText)
{
    auto view = UILoadingView::create({ 0, 0, 300, 44 });
    view->setText(std::string("Loading"));
    double g = ui::TextMetrics::size("Loading", view->label()->font()).width;
    EXPECT_DOUBLE_EQ(view->activityView()->frame().x(), ((300 - 20) - 3 - g) * 0.5);
    EXPECT_DOUBLE_EQ(view->activityView()->frame().y(), 12);
    EXPECT_EQ(view->label()->frame(), (ui::Rect { 26, 0, 274, 44 }));

    view->setCenterAlign(false);
    EXPECT_EQ(view->activityView()->frame().x(), 3);

    view->setHiddenActivity(true);
    EXPECT_TRUE(view->activityView()->isHidden());
    EXPECT_FALSE(view->activityView()->isAnimating());
    EXPECT_EQ(view->label()->frame(), (ui::Rect { 5, 5, 290, 34 }));
}

TEST_F(LoadingViewsTest, ErrorStateFollowsItsTextAndBecomesAButton)
{
    auto owner = std::make_shared<Owner>();
    auto view = EventLoadingView::viewForDelegate(owner, 320);
    EXPECT_EQ(view->loadingView()->getText(), LibStrings::get_common_text_loading());
    EXPECT_FALSE(view->loadingView()->isHidden());
    EXPECT_EQ(view->frame().height(), 44);

    view->showErrorText(std::nullopt);
    EXPECT_EQ(view->errorLabel()->text(), LibStrings::get_common_text_data_is_error());
    EXPECT_EQ(view->errorLabel()->frame(), (ui::Rect { 10, 14, 300, 16 }));
    EXPECT_EQ(view->frame().height(), 44);
    EXPECT_EQ(view->reloadButton()->frame(), (ui::Rect { 0, 0, 320, 44 }));
    EXPECT_TRUE(view->loadingView()->isHidden());

    EXPECT_TRUE(ui::testing::tap(*view->reloadButton()));
    EXPECT_EQ(owner->reloads, 1);

    view->showLoadingText(std::string(""));
    EXPECT_EQ(view->loadingView()->getText(), LibStrings::get_common_text_loading());
    EXPECT_TRUE(view->reloadButton()->isHidden());
}

TEST_F(LoadingViewsTest, FixedHeightCentresPictureAndTextAsOneBlock)
{
    auto owner = std::make_shared<Owner>();
    auto view = EventLoadingView::viewForDelegate(owner, ui::Size { 320, 200 });
    EXPECT_EQ(view->frame().height(), 200);
    view->showErrorText(std::string("Network down"), ui::Image::filled(ui::Color::red(), { 60, 60 }));
    EXPECT_EQ(view->frame().height(), 200);
    ui::Rect picture = view->errorImageView()->frame();
    ui::Rect label = view->errorLabel()->frame();
    EXPECT_EQ(picture.size, (ui::Size { 60, 60 }));
    EXPECT_DOUBLE_EQ(picture.x(), 130);
    EXPECT_DOUBLE_EQ(label.y() - picture.maxY(), 10);
    EXPECT_DOUBLE_EQ(picture.y(), 200 - label.maxY()) << "equal room above and below";

    view->setFrame({ 0, 0, 300, 80 });
    EXPECT_EQ(view->frame().height(), 200);
    EXPECT_EQ(view->reloadButton()->frame().width(), 300);
}

} // namespace
