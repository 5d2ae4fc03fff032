/*
 * Presents alerts from a page inside a visible window, moves time on past the transition, and then
 * taps or chooses actions by index. The shared helper gives an alert three actions whose handlers
 * write their titles into a vector owned by the test, so what ran, and how often, is read from
 * there. Handlers run after the dismissal, so a test must advance time before it looks for their
 * effect.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using ui::AlertActionStyle;
using ui::AlertControllerStyle;

class AlertControllerTest : public testing_support::EnvironmentTest {
protected:
    AlertControllerTest()
    {
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
    }

    // The handlers keep a reference to chosen, so the vector has to outlive the alert. The order
    // of the list sets the indexes the tests use: 0 deletes, 1 cancels, 2 is the default action.
    std::shared_ptr<ui::AlertController> presentWith(AlertControllerStyle style, std::vector<std::string>& chosen)
    {
        auto alert = ui::AlertController::create("信息确认", "确定删除这条通知吗?", style);
        for (auto [title, kind] : { std::pair { "删除", AlertActionStyle::Destructive },
                 std::pair { "取消", AlertActionStyle::Cancel }, std::pair { "稍后", AlertActionStyle::Default } })
            alert->addAction({ title, kind, [&chosen, t = std::string(title)] { chosen.push_back(t); } });
        page_->presentViewController(alert, true);
        advance(1);
        return alert;
    }

    std::shared_ptr<ui::ViewController> page_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window_ = ui::Window::create();
};

TEST_F(AlertControllerTest, TappedButtonDismissesThenRunsItsHandlerOnce)
{
    for (auto style : { AlertControllerStyle::Alert, AlertControllerStyle::ActionSheet }) {
        std::vector<std::string> chosen;
        auto alert = presentWith(style, chosen);
        ASSERT_EQ(page_->presentedViewController(), alert);
        auto button = alert->buttonAtIndex(2);
        ASSERT_TRUE(button);
        EXPECT_TRUE(ui::testing::tap(*button));
        EXPECT_TRUE(chosen.empty()) << "the handler waits for the dismissal";
        // A second choice during the dismissal must be dropped, or the title of action 0 would
        // join the result.
        alert->chooseActionAtIndex(0);
        advance(1);
        EXPECT_EQ(chosen, std::vector<std::string> { "稍后" });
        EXPECT_EQ(page_->presentedViewController(), nullptr);
    }
}

TEST_F(AlertControllerTest, SheetPutsCancelApartAtTheBottom)
{
    std::vector<std::string> chosen;
    auto alert = presentWith(AlertControllerStyle::ActionSheet, chosen);
    alert->view()->layoutIfNeeded();
    auto cancel = alert->buttonAtIndex(1);
    auto destroy = alert->buttonAtIndex(0);
    // A null target gives both rectangles one common space, comparable with the window's height.
    const ui::Rect cancelFrame = cancel->convertRectTo(cancel->bounds(), nullptr);
    const ui::Rect destroyFrame = destroy->convertRectTo(destroy->bounds(), nullptr);
    EXPECT_GT(cancelFrame.minY(), destroyFrame.maxY());
    EXPECT_NEAR(cancelFrame.maxY(), window_->bounds().height() - 8, 0.01);
}

TEST_F(AlertControllerTest, ActionsAddedAfterLoadingGetButtonsAndBadIndexesDoNothing)
{
    auto alert = ui::AlertController::create("", "", AlertControllerStyle::Alert);
    // Asking for the view loads it while there are no actions yet.
    alert->view();
    int runs = 0;
    alert->addAction({ "好", AlertActionStyle::Default, [&] { ++runs; } });
    ASSERT_TRUE(alert->buttonAtIndex(0));
    EXPECT_EQ(alert->buttonAtIndex(1), nullptr);
    // With one action, 0 is the sole valid index. Time still advances afterwards, so a deferred
    // handler would have been counted.
    alert->chooseActionAtIndex(5);
    alert->chooseActionAtIndex(-1);
    advance(1);
    EXPECT_EQ(runs, 0);
}

} // namespace
