// Draws a pushed page under its navigation bar with an alert over it, into
// QM_TEST_OUTPUT_DIR/pages.png, as the desktop window shows the screen.
#include "platform/qt/DesktopScreen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <filesystem>

namespace {

namespace screen = qtbackend::DesktopScreen;

class DesktopScreenTest : public testing_support::EnvironmentTest {
protected:
    // A key window whose root page holds `content` at the top left, under no bar.
    std::shared_ptr<ui::ViewController> showPage()
    {
        auto page = std::make_shared<ui::ViewController>();
        window_ = ui::Window::create();
        window_->setRootViewController(page);
        window_->makeKeyAndVisible();
        return page;
    }

    std::shared_ptr<ui::Window> window_;
};

TEST_F(DesktopScreenTest, NothingShownPaintsNoContent)
{
    EXPECT_FALSE(screen::hasContent());
    screen::mouseDown(10, 10);
    screen::mouseUp(10, 10);
    screen::wheel(10, 10, 0, 30);
    screen::insertText("x");
    screen::deleteBackward();
}

TEST_F(DesktopScreenTest, MouseClickIsATapOnTheFrontWindow)
{
    auto page = showPage();
    auto button = ui::Button::create(ui::ButtonType::Custom, { 20, 100, 100, 44 });
    int taps = 0;
    button->addTarget(ui::ControlEvent::TouchUpInside, [&] { ++taps; });
    page->view()->addSubview(button);
    ASSERT_TRUE(screen::hasContent());

    screen::mouseDown(50, 120);
    screen::mouseUp(50, 120);
    EXPECT_EQ(taps, 1);

    // Pressing on the button and releasing far away is no tap.
    screen::mouseDown(50, 120);
    screen::mouseMove(300, 500);
    screen::mouseUp(300, 500);
    EXPECT_EQ(taps, 1);
}

TEST_F(DesktopScreenTest, KeysTypeIntoTheFocusedFieldOnly)
{
    auto page = showPage();
    auto field = ui::TextField::create({ 20, 100, 200, 30 });
    page->view()->addSubview(field);

    screen::insertText("lost");
    EXPECT_EQ(field->text(), "");

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    screen::insertText("王老师");
    screen::insertText("ab");
    screen::deleteBackward();
    EXPECT_EQ(field->text(), "王老师a");
}

TEST_F(DesktopScreenTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent)
{
    auto page = showPage();
    auto scroll = ui::ScrollView::create({ 0, 0, 375, 300 });
    scroll->setContentSize({ 375, 1000 });
    page->view()->addSubview(scroll);

    screen::wheel(100, 100, 0, 120);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 120);
    screen::wheel(100, 100, 0, 5000);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 700);
    screen::wheel(100, 100, 0, -9000);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    // Outside the scroll view the wheel moves nothing.
    screen::wheel(100, 500, 0, 120);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
}

TEST_F(DesktopScreenTest, PushedPageWithAlert)
{
    ui::testing::useQtText();
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle("首页");
    auto nav = ui::NavigationController::create(root);
    // The platform has no app navigation controller below it: the bar is
    // dressed by hand in the app's colours.
    nav->navigationBar().setBarTintColor(ui::Color::hex(0x00d186));
    nav->navigationBar().setTintColor(ui::Color::white());
    nav->navigationBar().setTitleTextAttributes({ std::nullopt, ui::Color::white() });
    auto window = ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    auto page = std::make_shared<ui::ViewController>();
    page->setTitle("晨检详情");
    page->navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle("保存"));
    nav->pushViewController(page, false);
    auto text = ui::Label::create({ 20, 90, 335, 24 });
    text->setText("王小明 · 体温 36.5℃");
    page->view()->addSubview(text);

    auto alert = ui::AlertView::create("提示", "确定保存晨检结果吗?", {}, "取消", { "确定" });
    alert->show();

    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/pages.png";
    std::filesystem::create_directories(QM_TEST_OUTPUT_DIR);
    ASSERT_TRUE(qtbackend::DesktopScreen::renderToPng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    alert->dismissWithClickedButtonIndex(0, false);
}

} // namespace
