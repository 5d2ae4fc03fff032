// The desktop's Escape in the whole app, signed in against the stand-in:
// over each kind of page the messages tab can open, Escape leaves what the
// page's back arrow (or an alert's cancel button) would, and never the
// window's blank root page.

#include "support/DemoAccounts.h"
#include "support/LaunchedAppTest.h"
#include "support/UiTesting.h"

#include "kit/app/AppControllers.h"
#include "kit/category/UIViewController+ORV.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/Tips.h"
#include "platform/qt/DesktopScreen.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"
#include "shared/pages/media/BigPhotoViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ui::testing;

class DesktopEscapeTest : public testing_support::LaunchedAppTest {
protected:
    static void pressEscape() { qtbackend::DesktopScreen::pressKey(qtbackend::DesktopScreen::Key::Escape); }
};

// What each kind of top page leaves after Escape, from the messages tab of a
// signed-in teacher: a page presented over the tabs closes as its back arrow
// would; a tab's own page, a page pushed in a tab and a wait stay; the tab
// bar is never closed.
TEST_F(DesktopEscapeTest, EscapeLeavesWhatTheBackArrowWouldAndNeverTheTabs)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    auto login = frontAs<HomeLoginViewController>();
    // The login page is the app's base: Escape leaves it.
    pressEscape();
    advance(kAnimationSeconds);
    ASSERT_EQ(frontAs<HomeLoginViewController>(), login);
    ASSERT_TRUE(typeText(*login->phoneField(), testing_support::demo::kTeacherWangPhone));
    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));
    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));
    auto bar = frontAs<AppUserHomeController>();
    ASSERT_TRUE(tap(*bar->tabBar()->tabs().at(AppUserHomeController::kMessageTabIndex)));
    std::shared_ptr<MessageViewController> messages;
    ASSERT_TRUE(
        waitFor([&] { return (messages = AppControllers::getViewController<MessageViewController>()) != nullptr; }));
    advance(kAnimationSeconds);
    ASSERT_EQ(bar->selectedPage(), messages);

    std::vector<std::uint32_t> px(64 * 48, 0xFF3366CC);
    auto items = DataItemArray::create();
    items->addObject(MediaItem::withPicture(ui::Image::create(64, 48, 1, std::move(px))));

    enum class Left { TopPage, TabPage };
    struct Case {
        const char* name;
        std::function<void()> open;
        Left left;
    };
    const std::vector<Case> cases {
        { "the tab's own page", [] {}, Left::TopPage },
        { "the group picker pushed by the + button",
            [&] {
                auto item = messages->navigationItem().rightBarButtonItem();
                ASSERT_TRUE(item && item->customView());
                ASSERT_TRUE(tap(*item->customView()));
            },
            Left::TopPage },
        { "the group picker presented in a stack of its own",
            [&] {
                ASSERT_TRUE(UIViewControllerORV::presentInNewNavigation(
                    messages, BaseViewController::create<CreateMessageGroupViewController>(), false));
            },
            Left::TabPage },
        { "the photo viewer", [&] { ASSERT_TRUE(BigPhotoViewController::showImagesWithData(messages, items, 0)); },
            Left::TabPage },
        { "an alert with a cancel button",
            [&] {
                auto alert = ui::AlertController::create("提示", "确定删除吗？");
                alert->addAction({ "删除", ui::AlertActionStyle::Destructive, {} });
                alert->addAction({ "取消", ui::AlertActionStyle::Cancel, {} });
                messages->presentViewController(alert, false);
            },
            Left::TabPage },
        { "a wait", [] { Tips::showTips("正在加载", true); }, Left::TopPage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        advance(kAnimationSeconds);
        auto top = bar->presentedViewController() ? bar->presentedViewController() : bar->selectedPage();
        ASSERT_NE(top, nullptr);

        pressEscape();
        advance(kAnimationSeconds);
        ASSERT_EQ(front(), bar) << "the tabs stay";
        auto now = bar->presentedViewController() ? bar->presentedViewController() : bar->selectedPage();
        EXPECT_EQ(now, c.left == Left::TopPage ? top : std::shared_ptr<ui::ViewController>(messages));

        // Back to the tab's own page for the next case.
        Tips::hiddenAllTips();
        if (bar->presentedViewController())
            bar->presentedViewController()->dismissViewController(false);
        if (auto* nav = messages->navigationController())
            nav->popToRootViewController(false);
        advance(kAnimationSeconds);
        ASSERT_EQ(bar->selectedPage(), messages);
    }
}

} // namespace
