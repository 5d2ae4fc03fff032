// Draws a pushed page under its navigation bar with an alert over it, into
// QM_TEST_OUTPUT_DIR/pages.png, as the desktop window shows the screen.
#include "platform/qt/DesktopScreen.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardPanel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST_F(DesktopScreenTest, TabEscapeAndReturnAreKeysNotText)
{
    auto page = showPage();
    auto phone = ui::TextField::create({ 20, 100, 300, 40 });
    auto password = ui::TextField::create({ 20, 160, 300, 40 });
    password->setSecureTextEntry(true);
    page->view()->addSubview(password);
    page->view()->addSubview(phone);
    int returns = 0;
    password->addTarget(ui::ControlEvent::EditingDidEndOnExit, [&] { ++returns; });

    screen::pressKey(screen::Key::Tab);
    screen::insertText("13800000001");
    screen::pressKey(screen::Key::Tab);
    screen::insertText("qm123456");
    EXPECT_EQ(phone->text(), "13800000001");
    EXPECT_EQ(password->text(), "qm123456") << "the password goes into the password field";
    screen::insertText("\n");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(password->text(), "qm123456");

    screen::pressKey(screen::Key::BackTab);
    EXPECT_TRUE(phone->isFirstResponder());
    screen::pressKey(screen::Key::Escape);
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    screen::insertText("x");
    EXPECT_EQ(phone->text(), "13800000001");
}

// The screen as the window paints it, at scale 1.
ui::ImagePtr paintedScreen(const std::string& name)
{
    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    std::filesystem::create_directories(QM_TEST_OUTPUT_DIR);
    qtbackend::ensureGuiApplication();
    if (!screen::renderToPng(path, 375, 667, 1))
        return nullptr;
    qtbackend::installImageCodecs();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ui::Image::decode(bytes.str());
}

bool isWhite(const ui::Color& c)
{
    return c.r() > 0.99 && c.g() > 0.99 && c.b() > 0.99;
}

TEST_F(DesktopScreenTest, APlainFieldLeavesTheBottomOfThePageUncovered)
{
    auto page = showPage();
    page->view()->setBackgroundColor(ui::Color::white());
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    page->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    auto shot = paintedScreen("desktop_plain_field");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(isWhite(shot->colorAt(187, 560))) << "no blank keyboard panel";
}

TEST_F(DesktopScreenTest, ADateFieldShowsItsPickerWhichTheWheelAndArrowsTurn)
{
    setenv("TZ", "UTC", 1);
    tzset();
    ui::testing::useQtText();
    auto page = showPage();
    page->view()->setBackgroundColor(ui::Color::white());
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setDate(1765670400); // 2025-12-14
    field->setInputView(picker);
    page->view()->addSubview(field);

    screen::mouseDown(100, 120);
    screen::mouseUp(100, 120);
    ASSERT_TRUE(field->isFirstResponder());
    auto shot = paintedScreen("desktop_date_field");
    ASSERT_TRUE(shot);
    int ink = 0;
    for (int y = 460; y < 660; ++y)
        for (int x = 10; x < 365; ++x) {
            ui::Color c = shot->colorAt(x, y);
            ink += c.r() + c.g() + c.b() < 1.5;
        }
    EXPECT_GT(ink, 300) << "the wheel's years, months and days";

    // Two notches down over the day column: two days on.
    ui::Rect day = picker->pickerView().rectForComponent(2);
    ui::Point at = picker->pickerView().convertPointTo({ day.midX(), 100 }, nullptr);
    screen::wheel(at.x, at.y, 0, 60);
    screen::wheel(at.x, at.y, 0, 4);
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2025-12-16 00:00");
    // The arrows turn the column the wheel turned last.
    screen::pressKey(screen::Key::Up);
    screen::pressKey(screen::Key::Left);
    screen::pressKey(screen::Key::Down);
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2025-12-15 00:00")
        << "December is the last month";
    screen::pressKey(screen::Key::Left);
    screen::pressKey(screen::Key::Down);
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2026-12-15 00:00");
    EXPECT_TRUE(field->isFirstResponder());

    screen::pressKey(screen::Key::Escape);
    advance(1);
    EXPECT_EQ(picker->superview(), nullptr);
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
