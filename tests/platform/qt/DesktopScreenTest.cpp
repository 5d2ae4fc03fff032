// Draws a pushed page under its navigation bar with an alert over it, into
// QM_TEST_OUTPUT_DIR/pages.png, as the desktop window shows the screen.
#include "platform/qt/DesktopScreen.h"
#include "platform/qt/QtImageCodecs.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AppBase.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardPanel.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <vector>

namespace {

namespace screen = qtbackend::DesktopScreen;

// Gives the tests a window to send desktop input to. Input goes through the free functions of the
// screen namespace, which take no window and find the shown one themselves, so a test has to show
// its page before it sends anything.
class DesktopScreenTest : public testing_support::EnvironmentTest {
protected:
    // A key window whose root page holds `content` at the top left, under no bar.
    std::shared_ptr<ui::ViewController> showPage()
    {
        // May be called again within one test: the new window takes the member's place, and the
        // old one loses this reference. The root controller is set before the window is made key,
        // so that the page is there when it is first shown.
        auto page = std::make_shared<ui::ViewController>();
        window_ = ui::Window::create();
        window_->setRootViewController(page);
        window_->makeKeyAndVisible();
        return page;
    }

    // Keeps the window alive for the length of the test. The action sheet cases also read it at
    // the moment they show themselves.
    std::shared_ptr<ui::Window> window_;
};

TEST_F(DesktopScreenTest, NothingShownPaintsNoContent)
{
    EXPECT_FALSE(screen::hasContent());
    // With no window there is no target for any of these. They have no result to compare and pass
    // by returning normally.
    screen::mouseDown(10, 10);
    screen::mouseUp(10, 10);
    screen::wheel(10, 10, 0, 30);
    screen::insertText("x");
    screen::deleteBackward();
}

TEST_F(DesktopScreenTest, MouseClickIsATapOnTheFrontWindow)
{
    auto page = showPage();
    // The button covers x 20 to 120 and y 100 to 144, so a press at (50, 120) falls on it and a
    // release at (300, 500) well outside.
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
    // The pointer travels before the release, as in a real drag, so that the control can see the
    // touch leave its bounds.
    screen::mouseMove(300, 500);
    screen::mouseUp(300, 500);
    EXPECT_EQ(taps, 1);
}

TEST_F(DesktopScreenTest, KeysTypeIntoTheFocusedFieldOnly)
{
    auto page = showPage();
    auto field = ui::TextField::create({ 20, 100, 200, 30 });
    page->view()->addSubview(field);

    // No field has focus yet, so the text is dropped and is not held back for the field that gains
    // focus next.
    screen::insertText("lost");
    EXPECT_EQ(field->text(), "");

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    screen::insertText("王老师");
    screen::insertText("ab");
    // Removes one character, not the whole last insertion, and so leaves the a of "ab".
    screen::deleteBackward();
    EXPECT_EQ(field->text(), "王老师a");
}

TEST_F(DesktopScreenTest, TabEscapeAndReturnAreKeysNotText)
{
    auto page = showPage();
    auto phone = ui::TextField::create({ 20, 100, 300, 40 });
    auto password = ui::TextField::create({ 20, 160, 300, 40 });
    password->setSecureTextEntry(true);
    // The password field is added first although it lies lower on the page, at y 160 against 100.
    // Tab must therefore follow the position on screen: in the order of the subviews the phone
    // number would land in the password field.
    page->view()->addSubview(password);
    page->view()->addSubview(phone);
    int returns = 0;
    password->addTarget(ui::ControlEvent::EditingDidEndOnExit, [&] { ++returns; });

    // Nothing has focus, so the first Tab goes to the topmost field and the second to the one
    // below.
    screen::pressKey(screen::Key::Tab);
    screen::insertText("13800000001");
    screen::pressKey(screen::Key::Tab);
    screen::insertText("qm123456");
    EXPECT_EQ(phone->text(), "13800000001");
    EXPECT_EQ(password->text(), "qm123456") << "the password goes into the password field";
    // A newline sent as text counts as the return key in a single-line field: it fires the
    // end-on-exit event and adds nothing to the text.
    screen::insertText("\n");
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(password->text(), "qm123456");

    screen::pressKey(screen::Key::BackTab);
    EXPECT_TRUE(phone->isFirstResponder());
    // Escape gives up focus without moving it on, so the text typed next has nowhere to go.
    screen::pressKey(screen::Key::Escape);
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    screen::insertText("x");
    EXPECT_EQ(phone->text(), "13800000001");
}

// Escape closes a page presented over another as its back arrow would: the
// arrow on the left of its bar (also while the page hides its bar, as the
// photo viewer does), the bar's own back button on a pushed page, or a
// plain dismissal; a focused field first ends editing; with nothing
// presented it does nothing. A page the app stands on (its tabs or login
// page) is never closed, nor a page pushed onto it.
TEST_F(DesktopScreenTest, EscapeClosesThePresentedPageAsItsBackArrowWould)
{
    using Key = screen::Key;
    auto root = showPage();
    auto baseTop = std::make_shared<ui::ViewController>();
    auto base = ui::NavigationController::create(baseTop);
    // The mark is what protects this controller. It is presented over the root like the pages
    // further down, which Escape does close.
    ui::markAppBase(base);
    root->presentViewController(base, false);
    advance(1);
    EXPECT_NO_FATAL_FAILURE(screen::pressKey(Key::Escape)) << "nothing is presented";
    advance(1);
    ASSERT_EQ(root->presentedViewController(), base) << "the base stays";
    // The base now holds two pages. Escape on an ordinary navigation controller would pop the
    // upper one, but here the count must stay 2.
    base->pushViewController(std::make_shared<ui::ViewController>(), false);
    screen::pressKey(Key::Escape);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), base);
    EXPECT_EQ(base->viewControllers().size(), 2u) << "a page pushed onto the base stays";
    // Taken off again so that the cases below begin from the bare base, which then presents each
    // of their pages.
    base->popViewController(false);
    advance(1);
    std::shared_ptr<ui::ViewController> page = base;

    // The flags choose what Escape finds: a custom arrow in the bar, a hidden bar, or a second
    // page on the stack. With none of them set the page is simply dismissed.
    struct Case {
        const char* name;
        bool arrow;
        bool barHidden;
        bool pushed;
    };
    for (const Case& c : std::vector<Case> {
             { "viewer with an arrow", true, false, false },
             { "viewer hiding its bar", true, true, false },
             { "pushed page: the bar's back button", false, false, true },
             { "plain page: dismissed", false, false, false },
         }) {
        SCOPED_TRACE(c.name);
        auto viewer = std::make_shared<ui::ViewController>();
        auto navigation = ui::NavigationController::create(viewer);
        int arrowPresses = 0;
        if (c.arrow) {
            auto arrow = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 40, 44 });
            // The viewer is captured by reference. A copied shared_ptr would close a ring from
            // viewer to bar item to button to handler and back, and the viewer would never be
            // freed.
            arrow->addTarget(ui::ControlEvent::TouchUpInside, [&] {
                ++arrowPresses;
                viewer->dismissViewController(false);
            });
            viewer->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(arrow));
        }
        page->presentViewController(navigation, false);
        if (c.pushed)
            navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        if (c.barHidden)
            navigation->setNavigationBarHidden(true, false);
        advance(1);
        ASSERT_EQ(page->presentedViewController(), navigation);

        screen::pressKey(Key::Escape);
        advance(1);
        // The page disappears either way, so the count is what shows that Escape went through the
        // arrow's own handler. That holds for the hidden bar too.
        EXPECT_EQ(arrowPresses, c.arrow ? 1 : 0);
        // A pushed page needs two presses: the first takes the stack from 2 to 1, the second
        // dismisses the whole controller.
        if (c.pushed) {
            EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the pushed page is popped";
            screen::pressKey(Key::Escape);
            advance(1);
        }
        EXPECT_EQ(page->presentedViewController(), nullptr);
    }

    // With a field in editing, the first Escape ends editing, the next closes.
    auto form = std::make_shared<ui::ViewController>();
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    form->view()->addSubview(field);
    page->presentViewController(form, false);
    advance(1);
    ASSERT_TRUE(field->becomeFirstResponder());
    screen::pressKey(Key::Escape);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(page->presentedViewController(), form);
    screen::pressKey(Key::Escape);
    advance(1);
    EXPECT_EQ(page->presentedViewController(), nullptr);

    // An alert takes Escape as its cancel action; one without keeps itself
    // and the page under it.
    for (const bool cancels : { true, false }) {
        SCOPED_TRACE(cancels ? "alert with a cancel action" : "alert without one");
        auto alert = ui::AlertController::create("删除", "确定删除吗？");
        int cancelled = 0;
        alert->addAction({ "确定", ui::AlertActionStyle::Default, {} });
        // The same handler sits on the second button in both rounds, and only the style and title
        // change. A count of 0 in the second round shows that Escape does not settle for an
        // ordinary action.
        alert->addAction({ cancels ? "取消" : "稍后",
            cancels ? ui::AlertActionStyle::Cancel : ui::AlertActionStyle::Default, [&] { ++cancelled; } });
        page->presentViewController(alert, false);
        advance(1);
        screen::pressKey(Key::Escape);
        advance(1);
        EXPECT_EQ(cancelled, cancels ? 1 : 0);
        EXPECT_EQ(page->presentedViewController(), cancels ? nullptr : alert);
        EXPECT_EQ(root->presentedViewController(), base);
        // The alert without a cancel action is still up and has to be closed by hand.
        if (!cancels)
            alert->dismissViewController(false);
        advance(1);
    }
}

// The screen as the window paints it, at scale 1.
ui::ImagePtr paintedScreen(const std::string& name)
{
    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    std::filesystem::create_directories(QM_TEST_OUTPUT_DIR);
    // Painting and its fonts need Qt's application object, so it is made before the first render.
    qtbackend::ensureGuiApplication();
    // A failed render gives a null picture, which callers must check before they read colours from
    // it.
    if (!screen::renderToPng(path, 375, 667, 1))
        return nullptr;
    // The codecs are installed before the file is read back, since decoding the PNG goes through
    // them. At scale 1 a pixel's coordinates in the result are also its point on the screen.
    qtbackend::installImageCodecs();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ui::Image::decode(bytes.str());
}

bool isWhite(const ui::Color& c)
{
    // Leaves room for rounding in 8-bit channels: 253 of 255 is 0.992 and passes, 252 is 0.988 and
    // does not.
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
    // The field ends at y 140, so this point in the middle of the lower screen is bare page unless
    // a panel has been drawn over it.
    EXPECT_TRUE(isWhite(shot->colorAt(187, 560))) << "no blank keyboard panel";
}

TEST_F(DesktopScreenTest, ADateFieldShowsItsPickerWhichTheWheelAndArrowsTurn)
{
    // The picker's date is given in seconds and read back as a calendar day, which depends on the
    // time zone. tzset makes the C library take up the new value at once.
    setenv("TZ", "UTC", 1);
    tzset();
    ui::testing::useQtText();
    auto page = showPage();
    page->view()->setBackgroundColor(ui::Color::white());
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect { 0, 0, 320, 216 });
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setDate(1765670400); // 2025-12-14
    // The input view is what the field shows in place of a keyboard while it has focus. The click
    // below gives it that focus.
    field->setInputView(picker);
    page->view()->addSubview(field);

    screen::mouseDown(100, 120);
    screen::mouseUp(100, 120);
    ASSERT_TRUE(field->isFirstResponder());
    auto shot = paintedScreen("desktop_date_field");
    ASSERT_TRUE(shot);
    // Counts dark pixels, those whose channels add up to less than 1.5 out of 3, in an area of 355
    // by 200 near the bottom edge. The picker is 216 high, so at the foot of a 667 high screen it
    // would start at 451, above the first row sampled.
    int ink = 0;
    for (int y = 460; y < 660; ++y)
        for (int x = 10; x < 365; ++x) {
            ui::Color c = shot->colorAt(x, y);
            ink += c.r() + c.g() + c.b() < 1.5;
        }
    EXPECT_GT(ink, 300) << "the wheel's years, months and days";

    // Two notches down over the day column: two days on.
    ui::Rect day = picker->pickerView().rectForComponent(2);
    // Height 100 is close to the middle of the 216 high picker. The null target converts the point
    // to window coordinates, which is what the wheel function takes.
    ui::Point at = picker->pickerView().convertPointTo({ day.midX(), 100 }, nullptr);
    screen::wheel(at.x, at.y, 0, 60);
    // The small second step must not carry the date any further: the two together lead from the
    // 14th to the 16th.
    screen::wheel(at.x, at.y, 0, 4);
    // The state text is compared from "date=" to its end, so whatever stands before that does not
    // matter. Were the marker missing, substr would throw and fail the test.
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2025-12-16 00:00");
    // The arrows turn the column the wheel turned last.
    screen::pressKey(screen::Key::Up);
    // Up has turned the day back from 16 to 15. Left moves to the month column, where Down finds
    // nothing after December and leaves the date as it is.
    screen::pressKey(screen::Key::Left);
    screen::pressKey(screen::Key::Down);
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2025-12-15 00:00")
        << "December is the last month";
    // One more step left reaches the year, and Down makes it 2026 with month and day unchanged.
    screen::pressKey(screen::Key::Left);
    screen::pressKey(screen::Key::Down);
    EXPECT_EQ(picker->debugState().substr(picker->debugState().find("date=")), "date=2026-12-15 00:00");
    EXPECT_TRUE(field->isFirstResponder());

    screen::pressKey(screen::Key::Escape);
    advance(1);
    // Ending the editing also takes the picker off the screen, so it has no parent left.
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
    // The content is 1000 high in a view of 300, so the offset can go no further than 700. The
    // 5000 asked for is cut there, and the -9000 after it stops at 0.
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
    // Pushed without animation, so that the picture shows the page at rest and not halfway in.
    nav->pushViewController(page, false);
    auto text = ui::Label::create({ 20, 90, 335, 24 });
    text->setText("王小明 · 体温 36.5℃");
    page->view()->addSubview(text);

    auto alert = ui::AlertView::create("提示", "确定保存晨检结果吗?", {}, "取消", { "确定" });
    alert->show();

    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/pages.png";
    std::filesystem::create_directories(QM_TEST_OUTPUT_DIR);
    ASSERT_TRUE(qtbackend::DesktopScreen::renderToPng(path));
    // The size shows only that a picture of some substance was written. Its content is not
    // compared with anything.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // Closes the alert before the test ends. Index 0 is its cancel button.
    alert->dismissWithClickedButtonIndex(0, false);
}

// Return presses a dialog's default button and Escape its cancel button, for
// every kind of dialog; a key a dialog has no button for does nothing to it.
TEST_F(DesktopScreenTest, ReturnAndEscapeAnswerTheFrontDialog)
{
    using Key = screen::Key;
    // One dialog, one key and the answer expected from it. The dialog is described by a function
    // and not by an object, because the table is built before any window exists.
    struct DialogCase {
        const char* name;
        std::function<void(std::function<void(int)>)> show; // shows the dialog; it reports the index chosen
        Key key;
        int chosen; // -1: none, the dialog stays
    };
    // The outer call fixes the buttons, and the function it returns builds and shows the alert
    // once it is given somewhere to report. The captures are copies, since the outer arguments are
    // gone by the time it runs.
    auto alert = [](std::optional<std::string> cancel, std::vector<std::string> others) {
        return [=](std::function<void(int)> chosen) {
            auto a = ui::AlertView::create("提示", "确定删除吗?", {}, cancel, others);
            a->setClickHandler([chosen](ui::AlertView&, int i) { chosen(i); });
            a->show();
        };
    };
    auto sheet = [this](std::optional<std::string> cancel, std::optional<std::string> destructive,
                     std::vector<std::string> others) {
        // Capturing this means that the window is looked up when the sheet is shown. At the time
        // the table is built the member is still null.
        return [=, this](std::function<void(int)> chosen) {
            auto s = ui::ActionSheet::create({}, cancel, destructive, others);
            s->setClickHandler([chosen](ui::ActionSheet&, int i) { chosen(i); });
            s->showInView(*window_);
        };
    };
    auto controller = [this](ui::AlertControllerStyle style, std::vector<ui::AlertActionStyle> styles) {
        // The reported index is the action's place in the list of styles, so an expected 2 means
        // the third action added.
        return [=, this](std::function<void(int)> chosen) {
            auto c = ui::AlertController::create("提示", "确定吗?", style);
            for (int i = 0; i < int(styles.size()); ++i)
                c->addAction({ "按钮" + std::to_string(i), styles[std::size_t(i)], [chosen, i] { chosen(i); } });
            window_->rootViewController()->presentViewController(c, false);
        };
    };
    using S = ui::AlertActionStyle;
    // Button numbers depend on the kind of dialog. An alert counts its cancel button as 0 and the
    // others from 1, or from 0 when it has no cancel button. A sheet counts the destructive button
    // first, then the plain choices, then cancel, so with one choice of each kind cancel is 2.
    // Return does not fall back on a destructive button.
    const std::vector<DialogCase> cases = {
        { "alert: return presses the other button", alert("取消", { "确定" }), Key::Return, 1 },
        { "alert: escape presses cancel", alert("取消", { "确定" }), Key::Escape, 0 },
        { "alert with only a cancel button: return presses it", alert("知道了", {}), Key::Return, 0 },
        { "alert with one other button: escape presses it", alert(std::nullopt, { "好" }), Key::Escape, 0 },
        { "alert with two others and no cancel: escape does nothing", alert(std::nullopt, { "是", "否" }), Key::Escape,
            -1 },
        { "sheet: return takes the first plain choice", sheet("取消", "删除", { "拍照", "相册" }), Key::Return, 1 },
        { "sheet: escape cancels", sheet("取消", "删除", { "拍照" }), Key::Escape, 2 },
        { "sheet with only a destructive choice: return does nothing", sheet("取消", "删除", {}), Key::Return, -1 },
        { "alert page: return takes the default action",
            controller(ui::AlertControllerStyle::Alert, { S::Cancel, S::Default }), Key::Return, 1 },
        { "alert page: escape takes the cancel action",
            controller(ui::AlertControllerStyle::Alert, { S::Cancel, S::Default }), Key::Escape, 0 },
        { "sheet page: escape takes the cancel action",
            controller(ui::AlertControllerStyle::ActionSheet, { S::Default, S::Destructive, S::Cancel }), Key::Escape,
            2 },
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh window, so a page presented in an earlier case is not under this
        // one.
        auto page = showPage();
        auto field = ui::TextField::create({ 20, 100, 300, 40 });
        page->view()->addSubview(field);
        // The field keeps focus beneath the dialog on purpose. If the key got past the dialog, it
        // would reach this field.
        ASSERT_TRUE(field->becomeFirstResponder());
        std::vector<int> chosen;
        c.show([&chosen](int i) { chosen.push_back(i); });
        advance(1);
        screen::pressKey(c.key);
        advance(1);
        // Comparing the whole list also catches a dialog that reports its answer twice.
        EXPECT_EQ(chosen, c.chosen < 0 ? std::vector<int> {} : std::vector<int> { c.chosen });
        EXPECT_EQ(field->text(), "") << "the key typed nothing into the field under the dialog";
        // The dialog is gone once answered; else it still answers.
        const bool answered = ui::KeyedDialog::frontDialog() == nullptr;
        EXPECT_EQ(answered, c.chosen >= 0);
        // Closes a dialog that the key did not answer, so that it cannot catch the key of the next
        // case. The loop gives up when neither button can be pressed, as it would otherwise never
        // end. Answers reported here come after the check above and do no harm.
        while (auto* open = ui::KeyedDialog::frontDialog()) {
            if (!open->pressCancelButton() && !open->pressDefaultButton())
                break;
            advance(1);
        }
        // A dialog that has neither button but is itself a view is simply taken off the screen.
        if (auto* v = dynamic_cast<ui::View*>(ui::KeyedDialog::frontDialog()))
            v->removeFromSuperview();
        // Gives up the field's focus, which would otherwise last into the next case.
        page->view()->endEditing(true);
        advance(1);
    }
    // Without a dialog, return is the field's return key and escape ends editing.
    auto page = showPage();
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    page->view()->addSubview(field);
    int returns = 0;
    field->addTarget(ui::ControlEvent::EditingDidEndOnExit, [&] { ++returns; });
    ASSERT_TRUE(field->becomeFirstResponder());
    screen::pressKey(Key::Return);
    EXPECT_EQ(returns, 1);
    screen::pressKey(Key::Escape);
    EXPECT_FALSE(field->isFirstResponder());
}

// An input method asks where the caret is (its candidate window opens there)
// and what text surrounds it; the composition shows at the caret until it
// is committed.
TEST_F(DesktopScreenTest, TheInputMethodFindsTheCaretAndComposesInPlace)
{
    auto page = showPage();
    auto field = ui::TextField::create({ 20, 100, 300, 40 });
    auto password = ui::TextField::create({ 20, 160, 300, 40 });
    password->setSecureTextEntry(true);
    auto area = ui::TextView::create({ 20, 220, 300, 120 });
    page->view()->addSubview(field);
    page->view()->addSubview(password);
    page->view()->addSubview(area);

    EXPECT_FALSE(screen::inputMethodState().enabled) << "nothing takes text";
    ASSERT_TRUE(field->becomeFirstResponder());
    screen::insertText("很大👍🎉 good");
    EXPECT_EQ(field->text(), "很大👍🎉 good");
    auto state = screen::inputMethodState();
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.surroundingText, "很大👍🎉 good");
    // The position is counted in UTF-16 units: two characters of one unit, two emoji of two units,
    // a space and four letters make 11.
    EXPECT_EQ(state.cursorPosition, 11u);
    // The input method is told window coordinates, so the field's own caret rectangle is converted
    // before the two are compared.
    ui::Rect caret = field->convertRectTo(field->caretRect(), nullptr);
    EXPECT_DOUBLE_EQ(state.cursorX, caret.x());
    EXPECT_GE(state.cursorY, 100);
    // The field spans y 100 to 140, and the whole caret has to lie within it.
    EXPECT_LE(state.cursorY + state.cursorHeight, 140);

    screen::pressKey(screen::Key::Home);
    // The caret's place at the start of the text is the mark against which the next positions are
    // measured.
    const double homeX = screen::inputMethodState().cursorX;
    EXPECT_LT(homeX, caret.x());
    // The 3 places the caret behind the three letters of the composition. Home has moved the
    // insertion point to the front, so the letters appear before the existing text.
    screen::setMarkedText("hen", 3);
    EXPECT_EQ(field->text(), "很大👍🎉 good") << "the composition is no text yet";
    EXPECT_EQ(field->composedText(), "hen很大👍🎉 good");
    const double composingX = screen::inputMethodState().cursorX;
    EXPECT_GT(composingX, homeX) << "the caret stands after the composition";
    screen::deleteBackward();
    EXPECT_EQ(field->text(), "很大👍🎉 good") << "backspace belongs to the input method while it composes";
    // The composition is cleared before the final character is inserted. The character then goes
    // in at the caret, which is still at the start.
    screen::setMarkedText("", 0);
    screen::insertText("很");
    EXPECT_EQ(field->text(), "很很大👍🎉 good");
    EXPECT_GT(screen::inputMethodState().cursorX, homeX);

    // Escape while composing drops the composition and keeps editing.
    screen::setMarkedText("da", 2);
    screen::pressKey(screen::Key::Escape);
    EXPECT_TRUE(field->isFirstResponder());
    // The composed text equals the committed text again, so nothing of the composition is left.
    EXPECT_EQ(field->composedText(), "很很大👍🎉 good");

    screen::pressKey(screen::Key::Tab);
    ASSERT_TRUE(password->isFirstResponder());
    screen::insertText("secret");
    state = screen::inputMethodState();
    EXPECT_TRUE(state.secure);
    // A secure field reports neither its text nor the caret's position in it, so the input method
    // learns nothing of the password, not even its length.
    EXPECT_EQ(state.surroundingText, "");
    EXPECT_EQ(state.cursorPosition, 0u);

    ASSERT_TRUE(area->becomeFirstResponder());
    screen::insertText("第一行\n第二");
    state = screen::inputMethodState();
    ui::Rect areaCaret = area->convertRectTo(area->caretRect(), nullptr);
    EXPECT_DOUBLE_EQ(state.cursorY, areaCaret.y());
    // The text area begins at y 220. A caret more than 10 below that has moved down with the line
    // break.
    EXPECT_GT(state.cursorY, 220 + 10) << "the caret is on the second line";
    screen::edit(screen::EditCommand::SelectAll);
    screen::edit(screen::EditCommand::Cut);
    EXPECT_EQ(area->text(), "");
    screen::edit(screen::EditCommand::Paste);
    // The second paste lands at the caret, which the first left at the end of its text. The two
    // copies therefore meet without a line break between them.
    screen::edit(screen::EditCommand::Paste);
    EXPECT_EQ(area->text(), "第一行\n第二第一行\n第二");
}

// The window paints pictures itself: Qt's raster engine would hand a tall
// picture to its thread pool and put the painting thread to sleep until the
// pool is done, several times a paint, which wakes an idle window over and
// over. Painted as the window paints (one pixel a point), no picture makes
// the painting thread wait, and each still shows.
std::shared_ptr<ui::ImageView> pictureView(const ui::Rect& frame, ui::ImagePtr image)
{
    auto view = ui::ImageView::create(frame);
    view->setImage(std::move(image));
    return view;
}

TEST_F(DesktopScreenTest, PicturesPaintWithoutPuttingThePaintingThreadToSleep)
{
    auto page = showPage();
    // Stripes of two colours, 750 x 464 pixels at scale 2.
    std::vector<std::uint32_t> pixels(750 * 464);
    // Dividing by the width gives the row, so four rows of one colour are followed by four of the
    // other. At scale 2 the picture measures 375 by 232 points, exactly the first case's view.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / 750) % 8 < 4 ? 0xff2080c0u : 0xffe0a020u;
    auto picture = ui::Image::create(750, 464, 2, std::move(pixels));
    ASSERT_TRUE(picture);
    struct Case {
        const char* name;
        // The view is built when its case runs, and the loop removes it again, so one picture at a
        // time is on the page.
        std::function<std::shared_ptr<ui::View>()> make;
    };
    const Case cases[] = {
        { "a picture scaled to its view",
            [&] {
                return pictureView({ 0, 0, 375, 232 }, picture);
            } },
        { "a picture filling a rounded clipping view",
            [&] {
                // The fractional origin puts the view's edges between pixels. Rounding, clipping
                // and transparency are then added on top, so that this case takes in more than a
                // plain copy of the picture.
                auto view = pictureView({ 10.5, 20.25, 300, 200 }, picture);
                view->setContentMode(ui::ContentMode::ScaleAspectFill);
                view->layer().cornerRadius = 12;
                view->setClipsToBounds(true);
                view->setAlpha(0.8);
                return std::static_pointer_cast<ui::View>(view);
            } },
        { "a stretched picture",
            [&] {
                // The caps of 20 stay as they are and the part between them is stretched to fill a
                // height of 600, making a far taller picture than in the first case.
                return pictureView({ 0, 0, 375, 600 }, picture->stretchable(20, 20));
            } },
        { "a picture as a pattern",
            [&] {
                auto view = ui::View::create({ 0, 0, 375, 600 });
                view->setBackgroundColor(ui::Color::fromPatternImage(picture));
                return view;
            } },
    };
    auto sleeps = [] {
        // Reads the calling thread's voluntary context switches, the times it gave up the
        // processor to wait for something. Switches forced by the scheduler are counted in another
        // field, so a busy machine does not add to this one. RUSAGE_THREAD is particular to Linux.
        rusage usage {};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make();
        page->view()->addSubview(view);
        // One pixel for each point of a 375 by 667 screen, the size also passed to the paint call.
        QImage image(375, 667, QImage::Format_RGB32);
        auto paint = [&] {
            image.fill(Qt::white);
            // The painter lives inside the lambda, so painting has ended by the time a pixel is
            // read from the image.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            screen::paint(painter, 375, 667);
        };
        // The first paint is left out of the count, because work done just once may well wait. The
        // second stands for the repeated painting of an open window.
        paint();
        const auto before = sleeps();
        paint();
        EXPECT_EQ(sleeps() - before, 0) << "the painting thread slept";
        const QColor shown = image.pixelColor(100, 150);
        EXPECT_TRUE(shown.blue() > 150 || shown.red() > 150) << "the picture shows: " << shown.name().toStdString();
        view->removeFromSuperview();
    }
}

} // namespace
