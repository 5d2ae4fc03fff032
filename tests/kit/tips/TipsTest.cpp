#include "kit/tips/Tips.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudActivityView.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"
#include "kit/tips/UIConfirmView.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataResult.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TipsTest : public testing_support::EnvironmentTest {
protected:
    TipsTest()
    {
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
    }

    // The caption on screen, or "" when no tip is visible.
    std::string shownTip()
    {
        auto hud = CommonHud::existingInstance();
        if (!hud || !hud->view()->superview() || hud->hudView()->alpha() < 0.01)
            return "";
        return hud->hudView()->captionLayer()->caption();
    }
    bool spinnerShown()
    {
        auto hud = CommonHud::existingInstance();
        return hud && hud->hudView()->activity()->isAnimating();
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
};

// A box laid out for a position it does not know still takes the size of
// its caption, never the size the previous tip left.
TEST_F(TipsTest, UnknownAccessoryPositionSizesTheBoxToItsCaption)
{
    auto hud = CommonHud::create({});
    auto& box = *hud->hudView();
    box.setCaption("一条很长很长的提示文字，占满整个提示框的宽度");
    box.calculate();
    const ui::Rect wide = box.targetBounds();
    hud->setAccessoryPosition(7);
    box.setCaption("短");
    box.calculate();
    EXPECT_LT(box.targetBounds().width(), wide.width());
    EXPECT_EQ(box.targetBounds().width(), box.captionRect().width() + 2 * hud->margin());
    EXPECT_EQ(box.captionRect().origin, (ui::Point { hud->margin(), hud->margin() }));
}

TEST_F(TipsTest, TimedTipHidesAfterTheDisplayTime)
{
    Tips::showTipsAutoHidden("已保存");
    EXPECT_EQ(shownTip(), "已保存");
    EXPECT_FALSE(spinnerShown());
    auto hud = CommonHud::existingInstance();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->view()->superview(), window.get()) << "drawn on the front-most window";
    advance(1.4);
    EXPECT_EQ(shownTip(), "已保存");
    advance(0.3); // timer at 1.5, fade-out of 0.1 s
    EXPECT_EQ(shownTip(), "");
    EXPECT_TRUE(hud->displayQueue().empty()) << "the next tip starts a fresh queue";
    EXPECT_EQ(CommonHud::existingInstance(), hud) << "the HUD is kept for the next tip";
}

// A wait never holds the user: Escape leaves it, a tap on the bars at the
// top goes through it to the page; a text tip is no wait and takes neither.
TEST_F(TipsTest, AWaitIsLeftByEscapeAndLetsTheTopBarsThrough)
{
    int taps = 0;
    auto bar = ui::Button::create(ui::ButtonType::Custom, { 0, 20, 60, 44 });
    bar->addTarget(ui::ControlEvent::TouchUpInside, [&] { ++taps; });
    window->rootViewController()->view()->addSubview(bar);
    auto body = ui::Button::create(ui::ButtonType::Custom, { 0, 300, 375, 44 });
    body->addTarget(ui::ControlEvent::TouchUpInside, [&] { ++taps; });
    window->rootViewController()->view()->addSubview(body);

    Tips::showTips("发送中...");
    advance(0.2);
    EXPECT_FALSE(ui::testing::tap(*body)) << "the page under the wait takes no tap";
    EXPECT_TRUE(ui::testing::tap(*bar)) << "the bars at the top stay usable";
    EXPECT_EQ(taps, 1);
    auto* dialog = ui::KeyedDialog::frontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->pressDefaultButton());
    EXPECT_TRUE(dialog->pressCancelButton());
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(ui::KeyedDialog::frontDialog(), nullptr);

    Tips::showTipsAutoHidden("已保存");
    advance(0.2);
    EXPECT_EQ(ui::KeyedDialog::frontDialog(), nullptr) << "a text tip takes no key";
    advance(5);
}

// Each step runs at `at` seconds from the start; `expect` is the tip on screen
// right after the step (and `later` the one at the end of the script).
struct Step {
    double at;
    std::function<void()> action;
    std::string expect;
    bool spinner;
};
struct Script {
    const char* name;
    std::vector<Step> steps;
    // Checks after the last step: time from the start, tip shown.
    std::vector<std::pair<double, std::string>> checks;
};

TEST_F(TipsTest, QueueTiming)
{
    const std::vector<Script> scripts = {
        { "busy tip replaced by a timed tip",
            { { 0, [] { Tips::showTips("loading"); }, "loading", true },
                { 0.5, [] { Tips::showTipsAutoHidden("done"); }, "done", false } },
            { { 1.9, "done" }, { 2.1, "" } } },
        { "two timed tips: the last timer counts",
            { { 0, [] { Tips::showTipsAutoHidden("one"); }, "one", false },
                { 1.0, [] { Tips::showTipsAutoHidden("two"); }, "two", false } },
            { { 2.0, "two" }, { 2.4, "two" }, { 2.65, "" } } },
        { "busy tip after a timed tip goes with its timer",
            { { 0, [] { Tips::showTipsAutoHidden("saved"); }, "saved", false },
                { 1.0, [] { Tips::showTips("loading"); }, "loading", true } },
            { { 1.45, "loading" }, { 1.65, "" } } },
        { "busy tip stays until hidden, within the longest wait",
            { { 0, [] { Tips::showTips("loading"); }, "loading", true } },
            { { 10, "loading" }, { 59.9, "loading" }, { 60.2, "" } } },
        { "empty text removes the busy tip",
            { { 0, [] { Tips::showTips("loading"); }, "loading", true },
                { 0.3, [] { Tips::showTipsAutoHidden(""); }, "", false } },
            { { 5, "" } } },
        { "custom time", { { 0, [] { Tips::showTips("x", 3.0); }, "x", false } }, { { 2.9, "x" }, { 3.2, "" } } },
        { "delayed tip", { { 0, [] { Tips::delayShowTipsAutoHidden("later"); }, "", false } },
            { { 0.25, "later" }, { 1.65, "later" }, { 1.85, "" } } },
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        Tips::hiddenAllTips();
        double now = 0;
        for (const auto& step : script.steps) {
            advance(step.at - now);
            now = step.at;
            step.action();
            EXPECT_EQ(shownTip(), step.expect) << "at " << step.at;
            if (!step.expect.empty())
                EXPECT_EQ(spinnerShown(), step.spinner) << "at " << step.at;
        }
        for (const auto& [at, expect] : script.checks) {
            advance(at - now);
            now = at;
            EXPECT_EQ(shownTip(), expect) << "at " << at;
        }
        advance(5);
    }
}

TEST_F(TipsTest, NewTipTakesOverTheSameBoxInPlace)
{
    Tips::showTips("loading");
    advance(0.2);
    auto box = CommonHud::existingInstance()->hudView();
    ui::Rect before = box->frame();
    EXPECT_EQ(before.size, (ui::Size { 200, 100 }));
    Tips::showTips("网络不可用,请检查网络设置后重试", false);
    EXPECT_EQ(CommonHud::existingInstance()->hudView(), box);
    EXPECT_EQ(shownTip(), "网络不可用,请检查网络设置后重试");
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(box->alpha(), 1);
}

TEST_F(TipsTest, TipShownDuringTheFadeOutStays)
{
    Tips::showTipsAutoHidden("one");
    advance(1.55); // hide timer fired, fade-out running
    Tips::showTipsAutoHidden("two");
    advance(0.2);
    EXPECT_EQ(shownTip(), "two");
    advance(1.5);
    EXPECT_EQ(shownTip(), "");
}

TEST_F(TipsTest, HiddenTipsDropsTheHudAtOnce)
{
    Tips::showTips("loading");
    auto hud = CommonHud::existingInstance();
    Tips::hiddenTips();
    EXPECT_EQ(CommonHud::existingInstance(), nullptr);
    EXPECT_EQ(hud->view()->superview(), nullptr);
    EXPECT_FALSE(hud->hudView()->activity()->isAnimating());
    Tips::showTips("again");
    EXPECT_NE(CommonHud::existingInstance(), hud);
    EXPECT_EQ(shownTip(), "again");
}

TEST_F(TipsTest, TipAvoidsAWindowWithAnActionSheet)
{
    auto front = ui::Window::create();
    front->setRootViewController(std::make_shared<ui::ViewController>());
    front->setVisible(true);
    ASSERT_EQ(ui::Application::shared().frontWindow(), front);
    Tips::showTips("busy");
    EXPECT_EQ(CommonHud::existingInstance()->view()->superview(), front.get());

    auto sheet = ui::ActionSheet::create({}, "取消", std::nullopt, { "拍照" });
    sheet->showInView(*front);
    Tips::showTips("busy");
    EXPECT_EQ(CommonHud::existingInstance()->view()->superview(), window.get());
    sheet->dismissWithClickedButtonIndex(0, false);
}

TEST_F(TipsTest, AlertHidesTipsAndConfirmLeavesThem)
{
    Tips::showTips("loading");
    auto confirm = Tips::showConfirm("删除这条记录?", [] {});
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), LibStrings::get_common_text_confirm_title());
    EXPECT_EQ(shownTip(), "loading");
    auto alert = Tips::showAlert("出错了");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), LibStrings::get_common_text_ok());
    EXPECT_EQ(CommonHud::existingInstance(), nullptr);
    EXPECT_EQ(Tips::showAlert(""), nullptr);
    Tips::hiddenAllTips();
    confirm->dismissWithClickedButtonIndex(0, false);
}

TEST_F(TipsTest, DefaultTipsFollowTheReply)
{
    DataResult failed;
    failed.setHasError(true);
    failed.setMessage("账号或密码错误");
    Tips::showDefaultTips(failed);
    auto current = UIConfirmView::currentConfirm();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->message(), "账号或密码错误");
    Tips::hiddenAllTips();

    DataResult ok;
    ok.setMessage("提交成功");
    Tips::showDefaultTips(ok);
    EXPECT_EQ(shownTip(), "提交成功");
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
}

} // namespace
