#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItemArray.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/message/sendmsg/ShortCutSendMsgViewController.h"
#include "teacher/pages/root/AppHomeController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabBarBadge.h"
#include "kit/controller/BCTabItem.h"
#include "kit/controller/BCTabItemInfo.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "shared/pages/media/ImagePicker.h"

#include "../ShellPageTest.h"

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

class RootPageTest : public testing_support::ShellPageTest {
protected:
    static std::string badge(BCTabBarController& bar, unsigned index)
    {
        auto& item = *bar.tabBar()->tabs().at(index);
        return item.badge() && !item.badge()->isHidden() ? item.badge()->badgeValue() : "";
    }
    static std::vector<std::string> titles(const BCTabBarController& bar)
    {
        std::vector<std::string> out;
        for (const auto& item : bar.tabItems())
            out.push_back(item->title().value_or("-"));
        return out;
    }
    void post(const std::string& name) { env().notificationCenter().post(name); }
};

TEST_F(RootPageTest, DecidesByLoginAndSchool)
{
    struct Case {
        bool logined;
        const char* schoolId;
        const char* expected;
    };
    const Case cases[] = {
        { false, "", "HomeLoginViewController" },
        { true, "12", "AppUserHomeController" },
        { true, "   ", "AppHomeController" },
        { true, "", "AppHomeController" },
    };
    for (const auto& c : cases) {
        if (c.logined)
            storeLogin(c.schoolId);
        auto root = startRoot();
        std::string shown = "none";
        if (auto page = presentedPage<HomeLoginViewController>(*root))
            shown = page->className();
        else if (root->presentedViewController())
            shown = root->presentedViewController()->className();
        EXPECT_EQ(shown, c.expected) << c.schoolId;
        if (auto login = presentedPage<HomeLoginViewController>(*root))
            EXPECT_EQ(login->navigationItem().leftBarButtonItem(), nullptr);
        root->dismissViewController(false);
        advance(1);
        UserInfo::setUserLogout();
        window()->setRootViewController(nullptr);
    }
}

TEST_F(RootPageTest, DecidesAgainOnlyWhileNothingIsPresented)
{
    storeLogin("12");
    auto root = startRoot();
    auto tabs = root->presentedViewController();
    ASSERT_NE(std::dynamic_pointer_cast<AppUserHomeController>(tabs), nullptr);

    // A change under the tab bar (an automatic login, say) keeps the user where they are.
    storeLogin("");
    UserInfo::sendUserStatusChangedNotify();
    advance(1);
    EXPECT_EQ(root->presentedViewController(), tabs);

    // A logout from a page deep in a tab: the bar goes first, then the root shows the login page.
    auto nav = std::dynamic_pointer_cast<AppUserHomeController>(tabs)->tabItems()[0]->navController();
    BaseViewController::showBaseViewController<BaseViewController>(shownPage());
    advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    tabs->dismissViewController(false, [] { UserInfo::setUserLogout(); });
    advance(1);
    EXPECT_NE(presentedPage<HomeLoginViewController>(*root), nullptr);
}

TEST_F(RootPageTest, SchoolBarTabsAndBadge)
{
    storeLogin("12");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppUserHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(titles(*bar), (std::vector<std::string> { "首页", "校园动态", "消息", "我的" }));
    EXPECT_EQ(bar->selectedIndex(), 0u);

    post("RefreshMessageNotify");
    EXPECT_EQ(badge(*bar, 2), "1");
    post("AppUserHomeControllerHiddenBadgeNotify");
    EXPECT_EQ(badge(*bar, 2), "");

    ASSERT_TRUE(tap(*bar->tabBar()->tabs()[3]));
    EXPECT_EQ(bar->selectedIndex(), 3u);
}

TEST_F(RootPageTest, ProviderBarCentreButtonNeverSelects)
{
    storeLogin("");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(titles(*bar), (std::vector<std::string> { "消息", "课程", "-", "保险", "我" }));
    EXPECT_EQ(bar->tabItems()[2]->navController(), nullptr);

    ASSERT_TRUE(tap(*bar->tabBar()->tabs()[1]));
    ASSERT_TRUE(tap(*bar->tabBar()->tabs()[2]));
    EXPECT_EQ(bar->selectedIndex(), 1u);
    auto sheet = find<ui::ActionSheet>(*window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册中选择照片");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "发送文字");
    ASSERT_TRUE(tap(*sheet->buttonAtIndex(sheet->cancelButtonIndex())));
    advance(1);
    EXPECT_EQ(find<ui::ActionSheet>(*window()), nullptr);
    EXPECT_EQ(bar->selectedIndex(), 1u);
    EXPECT_TRUE(service().sent("upload/getImageUrl").empty());

    // The badge of a pushed message goes on the messages tab, and a tapped message row clears it.
    post("RefreshMessageNotify");
    EXPECT_EQ(badge(*bar, 0), "1");
    EXPECT_EQ(badge(*bar, 2), "");
    post("AppUserHomeControllerHiddenBadgeNotify");
    EXPECT_EQ(badge(*bar, 0), "");
}

TEST_F(RootPageTest, CentreButtonUploadsThePickedPicture)
{
    storeLogin("");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr);
    auto picture = ui::Image::filled(ui::Color::rgb(200, 80, 40), { 40, 30 }, 1);

    struct Case {
        DataResultPtr reply;
        const char* tip;
    };
    auto good = DataResult::create();
    good->detailinfo()->setString("http://img/1.jpg", "imgUrl");
    good->detailinfo()->setString("http://img/1s.jpg", "thumbnailUrl");
    auto partial = DataResult::create();
    partial->detailinfo()->setString("http://img/1.jpg", "imgUrl");
    const Case cases[] = {
        { failure("上传失败"), "上传失败" },
        { partial, "服务器小弟开小差，返回数据格式不正确" },
        { good, "" },
    };
    for (const auto& c : cases) {
        service().clear();
        bar->onPickedImage(picture);
        EXPECT_EQ(shownTip(), "处理中，请稍等...");
        EXPECT_TRUE(service().sent().empty()) << "the upload waits 0.2 s";
        advance(0.25);
        settle(); // the picture is encoded on the worker
        auto sent = service().sent("upload/getImageUrl");
        ASSERT_EQ(sent.size(), 1u);
        auto fields = ScriptedService::fields(sent[0]);
        EXPECT_NE(std::find(fields.begin(), fields.end(), ScriptedService::Field { "type", "4" }), fields.end());
        ScriptedService::answer(sent[0], c.reply);
        EXPECT_EQ(shownTip(), c.tip);
        advance(2);
    }
    // The good upload opened quick send in picture mode with the picture.
    auto quick = std::dynamic_pointer_cast<ShortCutSendMsgViewController>(AppControllers::mostRecentController());
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->onlySendText());
    ASSERT_EQ(quick->imageItems()->size(), 1u);
    EXPECT_EQ(quick->imageItems()->getItem(0)->getString("thumbnailUrl"), "http://img/1s.jpg");
}

TEST_F(RootPageTest, CentreButtonTextOpensQuickSendInTextMode)
{
    storeLogin("");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr);
    bar->showMessageSendPicker();
    auto sheet = find<ui::ActionSheet>(*window());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(tap(*sheet->buttonAtIndex(2)));
    settle();
    advance(1);
    auto quick = std::dynamic_pointer_cast<ShortCutSendMsgViewController>(AppControllers::mostRecentController());
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->onlySendText());
    EXPECT_EQ(quick->title(), "发送文字");
    quick->closeViewController(false);
    advance(1);
}

TEST_F(RootPageTest, CentreButtonCameraAndAlbumOpenTheSystemPickerAndUploadThePick)
{
    storeLogin("");
    auto root = startRoot();
    auto bar = std::dynamic_pointer_cast<AppHomeController>(root->presentedViewController());
    ASSERT_NE(bar, nullptr);
    auto camera = std::make_shared<media::FrameSourceCamera>(
        std::vector<ui::ImagePtr> { ui::Image::filled(ui::Color::rgb(90, 160, 60), { 1280, 960 }, 1) });
    media::Camera::setFactory([camera] { return camera; });
    using Source = media::ImagePickerController::SourceType;
    for (auto [button, source] : { std::pair { 0, Source::Camera }, std::pair { 1, Source::SavedPhotosAlbum } }) {
        service().clear();
        bar->showMessageSendPicker();
        auto sheet = find<ui::ActionSheet>(*window());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(tap(*sheet->buttonAtIndex(button)));
        settle();
        advance(1);
        auto picker
            = std::dynamic_pointer_cast<media::ImagePickerController>(ImagePicker::sharedImagePicker()->presented());
        ASSERT_NE(picker, nullptr) << button;
        EXPECT_EQ(picker->sourceType(), source);
        ImagePicker::sharedImagePicker()->didFinishPickingImage(
            *picker, ui::Image::filled(ui::Color::rgb(200, 80, 40), { 800, 800 }, 1));
        settle();
        advance(1);
        settle(); // the picture is encoded on the worker
        EXPECT_EQ(service().sent("upload/getImageUrl").size(), 1u) << "the picked picture is uploaded";
        advance(2);
    }
}

} // namespace
