#include "kit/tips/AlertController.h"

#include "kit/app/AppControllers.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudDelegate.h"
#include "kit/tips/CommonHudView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <vector>

namespace {

class Chosen : public AlertControllerDelegate {
public:
    void clickedButtonAtIndex(AlertController&, int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

class KitDialogTest : public testing_support::EnvironmentTest {
protected:
    KitDialogTest()
    {
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
    }
    std::shared_ptr<ui::ViewController> page_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window_ = ui::Window::create();
};

TEST_F(KitDialogTest, AlertControllerTellsTheDelegateTheChosenIndexAfterClosing)
{
    AppControllers::addController(page_);
    auto delegate = std::make_shared<Chosen>();
    auto alert = AlertController::alertControllerWithMessage(
        "切换到哪个班级?", { "一年级(1)班", "一年级(2)班", "二年级(1)班" }, ui::AlertControllerStyle::ActionSheet);
    alert->setDelegate(delegate);
    ASSERT_TRUE(alert->show(page_)) << "shown over the page that raises it";
    EXPECT_EQ(page_->presentedViewController(), alert);
    advance(1);
    EXPECT_EQ(alert->title(), "信息确认");
    ASSERT_EQ(alert->actions().size(), 3u);
    EXPECT_EQ(alert->actions()[2].title, "二年级(1)班");

    ASSERT_TRUE(ui::testing::tap(*alert->buttonAtIndex(2)));
    EXPECT_TRUE(delegate->indexes.empty());
    advance(1);
    EXPECT_EQ(delegate->indexes, std::vector<int> { 2 });
    EXPECT_EQ(page_->presentedViewController(), nullptr);
}

TEST_F(KitDialogTest, AlertControllerWithoutDelegateOrPageDoesNothing)
{
    auto alert = AlertController::alertControllerWithMessage("无页面", { "好" }, ui::AlertControllerStyle::Alert);
    EXPECT_FALSE(alert->show(nullptr)) << "no page to present from";
    alert->selectActionAtIndex(0);

    int ran = 0;
    AppControllers::addController(page_);
    alert->addActionWithTitle("另一个", [&] { ++ran; });
    ASSERT_TRUE(alert->show(page_));
    advance(1);
    // The titled buttons are made when the view loads, after the one added before.
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[1].title, "好");
    alert->chooseActionAtIndex(0);
    advance(1);
    EXPECT_EQ(ran, 1);
}

class TapLog : public CommonHudDelegate {
public:
    void userDidTapHud(CommonHud&) override { ++taps; }
    int taps = 0;
};

TEST_F(KitDialogTest, TapOnTheHudBoxReachesTheDelegateUnlessBlocked)
{
    auto delegate = std::make_shared<TapLog>();
    auto hud = CommonHud::create(delegate);
    window_->addSubview(hud->view());
    hud->setCaption("正在上传");
    hud->show();
    advance(1);
    ASSERT_TRUE(hud->view()->isUserInteractionEnabled()) << "a shown box takes the screen's touches";

    hud->setBlockTouches(true);
    EXPECT_TRUE(ui::testing::tap(*hud->view(), hud->hudView()->center()));
    EXPECT_EQ(delegate->taps, 0);

    hud->setBlockTouches(false);
    EXPECT_TRUE(ui::testing::tap(*hud->view(), hud->hudView()->center()));
    EXPECT_EQ(delegate->taps, 1);
    EXPECT_TRUE(ui::testing::tap(*hud->view(), ui::Point { 2, 2 }));
    EXPECT_EQ(delegate->taps, 1) << "a tap beside the box is not a tap on the HUD";
}

} // namespace
