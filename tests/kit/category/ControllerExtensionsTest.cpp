#include "kit/app/AppBaseDelegate.h"
#include "kit/app/AppControllers.h"
#include "kit/category/NSDate+CustomInterval.h"
#include "kit/category/UIButton+ExclusiveTouch.h"
#include "kit/category/UIButton+ForbidMultiClick.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/category/UINavigationController+ORV.h"
#include "kit/category/UITableView+InputBox.h"
#include "kit/category/UITextField+CommonInput.h"
#include "kit/category/UIViewController+ORV.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <unicode/calendar.h>

namespace {

using namespace UIViewControllerORV;

class Page : public ui::ViewController { };

class ControllerExtensionsTest : public testing_support::EnvironmentTest {
protected:
    // A window showing a navigation stack of `count` pages.
    std::shared_ptr<ui::NavigationController> stack(int count)
    {
        auto nav = ui::NavigationController::create(std::make_shared<Page>());
        for (int i = 1; i < count; ++i)
            nav->pushViewController(std::make_shared<Page>(), false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        return nav;
    }
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(ControllerExtensionsTest, ClosePopsOrDismisses)
{
    auto nav = stack(3);
    auto third = nav->topViewController();
    closeViewController(*third, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    closeViewController(*third, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "closing a page already closed changes nothing";

    auto alone = std::make_shared<Page>();
    auto presented = ui::NavigationController::create(alone);
    nav->topViewController()->presentViewController(presented, false);
    closeViewController(*alone, false);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(alone->view()->window(), nullptr);
    closeViewController(*alone, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ControllerExtensionsTest, CloseAPageUnderTheTopTakesItAway)
{
    auto nav = stack(4);
    auto second = nav->viewControllers()[1];
    closeViewController(*second, false);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ControllerExtensionsTest, CloseEndsEditing)
{
    auto nav = stack(2);
    auto field = std::make_shared<ui::TextField>();
    nav->topViewController()->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    closeViewController(*nav->topViewController(), false);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(ControllerExtensionsTest, PreviousPage)
{
    auto nav = stack(2);
    EXPECT_EQ(prevController(*nav->viewControllers()[0]), nullptr);
    EXPECT_EQ(prevController(*nav->topViewController()), nav->viewControllers()[0]);
    EXPECT_TRUE(prevControllerIsKindOfClass<Page>(*nav->topViewController()));
    EXPECT_FALSE(prevControllerIsKindOfClass<ui::NavigationController>(*nav->topViewController()));
    EXPECT_EQ(prevController(Page()), nullptr);
}

TEST_F(ControllerExtensionsTest, PresentNeedsAPageToPresentFrom)
{
    EXPECT_EQ(presentViewController<Page>(nullptr, false), nullptr);
    EXPECT_TRUE(ui::Application::shared().windows().empty());

    auto nav = stack(1);
    auto page = presentViewController<Page>(nav->topViewController(), false);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->navigationController());
    EXPECT_EQ(nav->presentedViewController().get(), page->navigationController());
}

// The page given presents, in whichever window it stands: neither the most
// recent page nor the key window's root takes its place.
TEST_F(ControllerExtensionsTest, PresentStartsFromThePageGiven)
{
    struct Delegate : AppBaseDelegate { };
    auto delegate = AppBaseDelegate::create<Delegate>();
    delegate->setWindow(window);
    auto other = ui::Window::create();
    auto otherNav = ui::NavigationController::create(std::make_shared<Page>());
    other->setRootViewController(otherNav);
    other->makeKeyAndVisible();
    auto nav = stack(2); // the main window, key again
    AppControllers::addController(nav->topViewController());

    auto page = presentViewController<Page>(otherNav->topViewController(), false);
    ASSERT_TRUE(page);
    EXPECT_EQ(otherNav->presentedViewController().get(), page->navigationController());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    otherNav->dismissViewController(false);
    AppControllers::removeController(nav->topViewController().get());
    other->setVisible(false);
}

TEST_F(ControllerExtensionsTest, BarButtonSwitchesAndSizes)
{
    auto nav = stack(2);
    auto page = nav->topViewController();
    auto right = ui::BarButtonItem::withCustomView(ui::Button::create());
    page->navigationItem().setRightBarButtonItem(right);
    disableRightButton(*page);
    EXPECT_FALSE(right->isEnabled());
    enableRightButton(*page);
    EXPECT_TRUE(right->isEnabled());
    disableLeftButton(*page); // no left item: nothing

    EXPECT_EQ(getMainViewHeight(*page), 667 - 20 - 44);
    EXPECT_EQ(getNavigationBarHeight(*page), 64);
    auto content = ui::View::create();
    addFullSubview(*page, content);
    EXPECT_EQ(content->frame(), ui::Rect(0, 64, 375, 603)) << "under the translucent bar";
    // How the helpers follow the bar's translucency is what this test is
    // about, so the bar is switched by hand.
    nav->navigationBar().setTranslucent(false);
    addFullSubview(*page, content);
    EXPECT_EQ(content->frame().y(), 0);
    EXPECT_EQ(content->superview(), page->view().get());
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(getMainViewHeight(*page), 647);
    addFullSubview(*page, nullptr);
}

TEST_F(ControllerExtensionsTest, MainViewHeightLeavesRoomForTheTabBar)
{
    auto page = std::make_shared<Page>();
    auto nav = ui::NavigationController::create(page);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ nav });
    EXPECT_EQ(getMainViewHeight(*page), 667 - 20 - 44 - 50);
    page->setHidesBottomBarWhenPushed(true);
    EXPECT_EQ(getMainViewHeight(*page), 667 - 20 - 44);
    page->setHidesBottomBarWhenPushed(false);
    tabs->setTabBarHidden(true);
    EXPECT_EQ(getMainViewHeight(*page), 667 - 20 - 44);
}

class DarkPage : public Page {
public:
    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override { return ui::StatusBarStyle::Default; }
};

TEST_F(ControllerExtensionsTest, StatusBarIsLightUnlessTheTopPageAnswers)
{
    UINavigationControllerORV::install();
    auto nav = stack(1);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    nav->pushViewController(std::make_shared<DarkPage>(), false);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
    nav->popViewController(false);
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(UINavigationControllerORV::preferredStatusBarStyle(*nav), ui::StatusBarStyle::LightContent);
}

TEST_F(ControllerExtensionsTest, MainWindowButtonsIgnoreASecondTouchFor200ms)
{
    UIButtonForbidMultiClick::install();
    UIButtonExclusiveTouch::install();
    auto nav = stack(1);
    auto button = ui::Button::create(ui::ButtonType::Custom, { 10, 100, 100, 40 });
    EXPECT_TRUE(button->isExclusiveTouch());
    int taps = 0;
    UIButtonExclusiveTouch::addTarget(*button, [&] { ++taps; });
    nav->topViewController()->view()->addSubview(button);

    struct Case {
        double gap;
        int taps;
    };
    for (Case c : { Case { 0.1, 1 }, Case { 0.25, 2 } }) {
        SCOPED_TRACE(c.gap);
        advance(1);
        taps = 0;
        ui::testing::tap(*button);
        advance(c.gap);
        ui::testing::tap(*button);
        EXPECT_EQ(taps, c.taps);
    }

    auto alert = ui::AlertView::create("t", "m", {}, "OK");
    alert->show();
    auto other = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 50, 50 });
    int otherTaps = 0;
    other->addTarget(ui::ControlEvent::TouchUpInside, [&] { ++otherTaps; });
    alert->alertWindow()->addSubview(other);
    ui::testing::tap(*other);
    ui::testing::tap(*other);
    EXPECT_EQ(otherTaps, 2) << "other windows are not limited";
    EXPECT_FALSE(UIButtonForbidMultiClick::isClicking(*other));
}

TEST_F(ControllerExtensionsTest, TheTapLockFollowsTheMainWindowNotTheKeyWindow)
{
    UIButtonForbidMultiClick::install();
    auto nav = stack(1);
    struct Delegate : AppBaseDelegate { };
    auto delegate = AppBaseDelegate::create<Delegate>();
    delegate->setWindow(window);
    auto mainButton = ui::Button::create(ui::ButtonType::Custom, { 10, 100, 100, 40 });
    nav->topViewController()->view()->addSubview(mainButton);

    // Another window takes the key: its buttons are free, the main window's still locked.
    auto popup = ui::Window::create();
    popup->setRootViewController(std::make_shared<Page>());
    popup->makeKeyAndVisible();
    auto popupButton = ui::Button::create(ui::ButtonType::Custom, { 10, 100, 100, 40 });
    popup->rootViewController()->view()->addSubview(popupButton);

    EXPECT_TRUE(UIButtonForbidMultiClick::beginTrackingWithTouch(*popupButton));
    EXPECT_TRUE(UIButtonForbidMultiClick::beginTrackingWithTouch(*popupButton));
    EXPECT_FALSE(UIButtonForbidMultiClick::isClicking(*popupButton));

    EXPECT_TRUE(UIButtonForbidMultiClick::beginTrackingWithTouch(*mainButton));
    EXPECT_FALSE(UIButtonForbidMultiClick::beginTrackingWithTouch(*mainButton));
    advance(0.25);
    EXPECT_TRUE(UIButtonForbidMultiClick::beginTrackingWithTouch(*mainButton));
    popup->setVisible(false);
}

TEST_F(ControllerExtensionsTest, LabelSizing)
{
    auto label = ui::Label::create({ 5, 7, 100, 10 });
    label->setFont(ui::Font::systemFont(10));
    label->setText("0123456789012345678901234567890123456789"); // 200 points on one line
    UILabelORV::autoFitHeight(*label);
    EXPECT_EQ(label->frame().origin, (ui::Point { 5, 7 }));
    EXPECT_EQ(label->frame().width(), 100);
    EXPECT_EQ(label->frame().height(), 2 * ui::Font::systemFont(10).lineHeight());
    UILabelORV::autoFitHeightForSingleLine(*label);
    EXPECT_EQ(label->frame().height(), ui::Font::systemFont(10).lineHeight());
    UILabelORV::autoFitWidthForSingleLine(*label);
    EXPECT_EQ(label->frame().width(), 200);
    UILabelORV::autoFitMaxLine(*label, 3, 80);
    EXPECT_LE(label->frame().width(), 80);
    EXPECT_EQ(label->frame().height(), 3 * ui::Font::systemFont(10).lineHeight());
    UILabelORV::autoFitSizeWithMaxWidth(*label, 500, 6);
    EXPECT_EQ(label->frame().width(), 212);
    UILabelORV::autoFitSizeWithMaxWidth(*label, 150);
    EXPECT_EQ(label->frame().width(), 150);
    ui::Size s = UILabelORV::sizeOfLabelWithText("01234567890123456789", ui::Font::systemFont(10), { 60, 1000 });
    EXPECT_LE(s.width, 60);
    EXPECT_GT(s.height, ui::Font::systemFont(10).lineHeight());
}

TEST_F(ControllerExtensionsTest, PasswordSwitch)
{
    ui::TextField field;
    UITextFieldCommonInput::convertToPasswordInput(field);
    EXPECT_TRUE(field.isSecureTextEntry());
    UITextFieldCommonInput::convertToPasswordInput(field);
    EXPECT_TRUE(field.isSecureTextEntry());
    UITextFieldCommonInput::convertToCommonInput(field);
    EXPECT_FALSE(field.isSecureTextEntry());
}

// A form: rows with a text field except those listed as plain.
class Form : public ui::TableViewDataSource {
public:
    std::vector<bool> hasInput { false, true, false, false, true };
    int numberOfRowsInSection(ui::TableView&, int) override { return int(hasInput.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override
    {
        auto cell = std::make_shared<ui::TableViewCell>();
        cell->setFrame({ 0, 0, 375, 44 });
        if (hasInput[path.row]) {
            auto field = std::make_shared<ui::TextField>();
            field->setFrame({ 10, 5, 200, 30 });
            cell->contentView().addSubview(field);
        }
        return cell;
    }
};

TEST_F(ControllerExtensionsTest, FocusMovesToTheNextRowWithAnInput)
{
    auto nav = stack(1);
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 200));
    auto form = std::make_shared<Form>();
    table->setDataSource(form);
    nav->topViewController()->view()->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();

    auto focused = UITableViewInputBox::focusInputBoxAtIndexPath(*table, std::nullopt);
    ASSERT_TRUE(focused);
    EXPECT_EQ(*focused, ui::IndexPath::forRow(1, 0));
    focused = UITableViewInputBox::focusInputBoxAtIndexPath(*table, ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(focused);
    EXPECT_EQ(*focused, ui::IndexPath::forRow(4, 0));
    auto* input = dynamic_cast<ui::TextField*>(ui::Responder::currentFirstResponder());
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->isDescendantOf(table->cellForRowAtIndexPath(ui::IndexPath::forRow(4, 0)).get()));

    const ui::Point before = table->contentOffset();
    EXPECT_FALSE(UITableViewInputBox::focusInputBoxAtIndexPath(*table, ui::IndexPath::forRow(9, 0)));
    EXPECT_FALSE(UITableViewInputBox::focusInputBoxAtIndexPath(*table, ui::IndexPath::forRow(0, 1)));
    EXPECT_EQ(table->contentOffset(), before) << "no scrolling for a row outside the table";

    EXPECT_TRUE(UITableViewInputBox::changeFirstResponderForView(table.get(), false, true));
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(UITableViewInputBox::changeFirstResponderForView(nullptr, true, false));
}

// A local date and time through ICU's calendar (the default time zone).
NSDateCustomInterval::Date localDate(int year, int month, int day, int hour = 12)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(icu::Calendar::createInstance(status));
    c->clear();
    c->set(year, month - 1, day, hour, 0, 0);
    return NSDateCustomInterval::Date(std::chrono::milliseconds(static_cast<long long>(c->getTime(status))));
}

TEST_F(ControllerExtensionsTest, DateTexts)
{
    using namespace NSDateCustomInterval;
    struct Case {
        int month;
        const char* name;
    };
    for (Case c : { Case { 1, "一月" }, Case { 10, "十月" }, Case { 11, "十一月" }, Case { 12, "十二月" } })
        EXPECT_EQ(getCNYue(localDate(2024, c.month, 15)), c.name);
    const Date march5 = localDate(2026, 3, 5);
    EXPECT_EQ(YueRi(march5), "3月5日");
    EXPECT_EQ(yyyyNian(march5), "2026年");
    EXPECT_EQ(getDate(march5), "5");
    EXPECT_EQ(YYYYMMDD(march5), "2026-03-05");
    EXPECT_EQ(absIntervalSinceDate(march5, localDate(2026, 3, 6)), 86400);
    EXPECT_EQ(absIntervalSinceDate(localDate(2026, 3, 6), march5), 86400);
}

TEST_F(ControllerExtensionsTest, YearIntervalsKeepTheDayAndTime)
{
    using namespace NSDateCustomInterval;
    const Date now = dateWithYearIntervalSinceNow(0);
    EXPECT_LT(absIntervalSinceNow(now), 0.001);
    const Date past = dateWithYearIntervalSinceNow(-18), next = dateWithYearIntervalSinceNow(1);
    EXPECT_EQ(YYYYMMDD(now).substr(4), YYYYMMDD(past).substr(4));
    EXPECT_EQ(std::stoi(YYYYMMDD(now).substr(0, 4)) - 18, std::stoi(YYYYMMDD(past).substr(0, 4)));
    EXPECT_EQ(std::stoi(YYYYMMDD(now).substr(0, 4)) + 1, std::stoi(YYYYMMDD(next).substr(0, 4)));
    EXPECT_EQ(std::fmod(absIntervalSinceNow(past), 86400.0), 0.0) << "same time of day";
}

} // namespace
