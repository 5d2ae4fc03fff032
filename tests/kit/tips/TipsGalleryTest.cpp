// Pictures of the feedback a page gives, as the desktop window shows them:
// a spinner tip and a confirmation over a page under a green bar.
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"

#include "kit/app/AppCoreInfo.h"

#include "platform/qt/DesktopScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <filesystem>
#include <string>

namespace {

class TipsGalleryTest : public testing_support::EnvironmentTest {
protected:
    TipsGalleryTest()
    {
        ui::testing::useQtText();
        // The app reads its string tables from launch on: the dialogs speak Chinese.
        AppCoreInfo::sharedAppCoreInfo();
        auto page = std::make_shared<ui::ViewController>();
        page->setTitle("晨检记录");
        auto nav = ui::NavigationController::create(page);
        nav->navigationBar().setBarTintColor(ui::Color::hex(0x00d186));
        nav->navigationBar().setTitleTextAttributes({ std::nullopt, ui::Color::white() });
        window_->setRootViewController(nav);
        window_->makeKeyAndVisible();
        auto text = ui::Label::create({ 20, 84, 335, 24 });
        text->setText("一年级(1)班 · 已检 28 人");
        page->view()->addSubview(text);
    }

    void shoot(const std::string& name)
    {
        std::filesystem::create_directories(QM_TEST_OUTPUT_DIR);
        const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
        ASSERT_TRUE(qtbackend::DesktopScreen::renderToPng(path));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }

    std::shared_ptr<ui::Window> window_ = ui::Window::create();
};

TEST_F(TipsGalleryTest, SpinnerTip)
{
    Tips::showTips("正在提交...");
    advance(0.5);
    shoot("tip");
    Tips::hiddenAllTips();
}

TEST_F(TipsGalleryTest, Confirmation)
{
    Tips::showConfirm("确定要删除这条晨检记录吗?", [] { });
    advance(0.5);
    shoot("confirmation");
    UIConfirmView::hideConfirm();
}

} // namespace
