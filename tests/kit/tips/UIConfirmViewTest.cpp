#include "kit/tips/UIConfirmView.h"
#include "kit/constant/LibStrings.h"
#include "kit/tips/Tips.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class UIConfirmViewTest : public testing_support::EnvironmentTest {
protected:
    UIConfirmViewTest()
    {
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
    }
    bool tapButton(const std::shared_ptr<UIConfirmView>& dialog, const std::string& title)
    {
        auto button = ui::testing::find<ui::Button>(*dialog->alertWindow(), title);
        return button && ui::testing::tap(*button);
    }
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::vector<std::string> calls;
};

TEST_F(UIConfirmViewTest, EachButtonRunsItsOwnCallback)
{
    struct Case {
        std::string tap;
        std::vector<std::string> expect;
    };
    const std::string ok = LibStrings::get_common_text_ok();
    const std::string cancel = LibStrings::get_common_text_cancel();
    for (const Case& c : { Case { ok, { "ok" } }, Case { cancel, { "cancel" } } }) {
        SCOPED_TRACE(c.tap);
        calls.clear();
        auto dialog = Tips::showConfirm(
            "退出登录?", [this] { calls.push_back("ok"); }, [this] { calls.push_back("cancel"); });
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->buttonTitleAtIndex(0), ok) << "OK stands left, in the cancel role";
        EXPECT_EQ(dialog->cancelButtonIndex(), 0);
        EXPECT_EQ(dialog->buttonTitleAtIndex(1), cancel);
        EXPECT_EQ(UIConfirmView::currentConfirm(), dialog);
        ASSERT_TRUE(tapButton(dialog, c.tap));
        EXPECT_EQ(calls, c.expect);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
        UIConfirmView::hideConfirm(); // nothing left to dismiss
        EXPECT_EQ(calls, c.expect);
    }
}

TEST_F(UIConfirmViewTest, CustomTitlesAndMissingCallbacks)
{
    auto dialog = Tips::showConfirm("升级到新版本?", "立即升级", "稍后", nullptr, nullptr);
    EXPECT_EQ(dialog->buttonTitleAtIndex(0), "立即升级");
    EXPECT_EQ(dialog->buttonTitleAtIndex(1), "稍后");
    ASSERT_TRUE(tapButton(dialog, "稍后"));
    EXPECT_FALSE(dialog->isVisible());

    auto alert = Tips::showAlert("已提交", [this] { calls.push_back("ok"); });
    ASSERT_TRUE(tapButton(alert, LibStrings::get_common_text_ok()));
    EXPECT_EQ(calls, std::vector<std::string> { "ok" });
}

TEST_F(UIConfirmViewTest, OlderDialogTapLeavesTheNewerOneItsCallbacks)
{
    auto first = UIConfirmView::showAlertWithTitle("", "OK", "first", [this] { calls.push_back("first"); });
    auto second = UIConfirmView::showConfirmWithTitle(
        "Confirm", "OK", "Cancel", "second", [this] { calls.push_back("second-ok"); },
        [this] { calls.push_back("second-cancel"); });
    EXPECT_EQ(UIConfirmView::currentConfirm(), second);
    ASSERT_TRUE(tapButton(first, "OK"));
    EXPECT_EQ(calls, std::vector<std::string> { "first" });
    EXPECT_EQ(UIConfirmView::currentConfirm(), second) << "the newer dialog stays current";
    ASSERT_TRUE(tapButton(second, "Cancel"));
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second-cancel" }));
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
}

TEST_F(UIConfirmViewTest, CallbackMayShowTheNextDialog)
{
    std::shared_ptr<UIConfirmView> next;
    auto dialog = Tips::showConfirm("删除?", [&] { next = Tips::showAlert("已删除"); });
    ASSERT_TRUE(tapButton(dialog, LibStrings::get_common_text_ok()));
    ASSERT_TRUE(next);
    EXPECT_EQ(UIConfirmView::currentConfirm(), next);
    UIConfirmView::hideConfirm();
    EXPECT_FALSE(next->isVisible());
}

TEST_F(UIConfirmViewTest, HiddenAllTipsDismissesWithoutCallbacks)
{
    std::weak_ptr<UIConfirmView> weak;
    {
        auto dialog = Tips::showConfirm(
            "确认提交?", [this] { calls.push_back("ok"); }, [this] { calls.push_back("cancel"); });
        weak = dialog;
    }
    Tips::showTips("loading");
    Tips::hiddenAllTips();
    EXPECT_TRUE(weak.expired()) << "dismissed and released";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr);
    EXPECT_EQ(ui::Application::shared().frontWindow(), window);
    Tips::hiddenAllTips(); // nothing left: no effect
    runUntilIdle();
    EXPECT_TRUE(calls.empty());
}

// The desktop's Return confirms and Escape cancels, whichever side each
// caller puts its confirming button on.
TEST_F(UIConfirmViewTest, ReturnConfirmsAndEscapeCancelsOnEitherSide)
{
    struct Case {
        const char* name;
        bool confirmOnLeft;
        bool pressReturn;
        std::vector<std::string> expect;
    };
    for (const Case& c : {
             Case { "tips: return", true, true, { "ok" } },
             Case { "tips: escape", true, false, { "cancel" } },
             Case { "cancel on the left: return", false, true, { "ok" } },
             Case { "cancel on the left: escape", false, false, { "cancel" } },
         }) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto ok = [this] { calls.push_back("ok"); };
        auto cancel = [this] { calls.push_back("cancel"); };
        auto dialog = c.confirmOnLeft
            ? Tips::showConfirm("确定要清空缓存吗？", ok, cancel)
            : UIConfirmView::showConfirmWithTitle("提示", "取消", "确定", "有新版本", cancel, ok);
        auto* keyed = ui::KeyedDialog::frontDialog();
        ASSERT_EQ(keyed, static_cast<ui::KeyedDialog*>(dialog.get()));
        EXPECT_TRUE(c.pressReturn ? keyed->pressDefaultButton() : keyed->pressCancelButton());
        EXPECT_EQ(calls, c.expect);
        EXPECT_FALSE(dialog->isVisible());
    }
    // A one-button alert answers both keys with its button.
    calls.clear();
    Tips::showAlert("已保存", [this] { calls.push_back("ok"); });
    ASSERT_TRUE(ui::KeyedDialog::frontDialog());
    EXPECT_TRUE(ui::KeyedDialog::frontDialog()->pressCancelButton());
    EXPECT_EQ(calls, std::vector<std::string> { "ok" });
}

} // namespace
