#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <vector>

namespace {

class Recorder : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    void clickedButtonAtIndex(ui::AlertView&, int index) override { alertClicks.push_back(index); }
    void didDismissWithButtonIndex(ui::AlertView&, int index) override { alertDismissals.push_back(index); }
    void clickedButtonAtIndex(ui::ActionSheet&, int index) override { sheetClicks.push_back(index); }
    std::vector<int> alertClicks, alertDismissals, sheetClicks;
};

class DialogTest : public testing_support::EnvironmentTest {
protected:
    DialogTest()
    {
        window->setRootViewController(std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(DialogTest, AlertTellsTheDelegateWhichButtonWasTapped)
{
    struct Case {
        const char* tap;
        int index;
    };
    for (Case c : { Case { "取消", 0 }, Case { "确定", 1 }, Case { "Later", 2 } }) {
        SCOPED_TRACE(c.tap);
        recorder->alertClicks.clear();
        auto alert = ui::AlertView::create("提示", "是否保存?", recorder, "取消", { "确定" });
        int handled = -1;
        alert->setClickHandler([&](ui::AlertView&, int i) { handled = i; });
        EXPECT_EQ(alert->addButtonWithTitle("Later"), 2);
        alert->show();
        ASSERT_TRUE(alert->isVisible());
        EXPECT_EQ(ui::Application::shared().frontWindow(), alert->alertWindow());
        EXPECT_EQ(alert->alertWindow()->windowLevel(), ui::Window::kLevelAlert);
        EXPECT_TRUE(window->isKeyWindow()) << "the app's window keeps the key role";

        auto button = ui::testing::find<ui::Button>(*alert->alertWindow(), c.tap);
        ASSERT_TRUE(button);
        EXPECT_TRUE(ui::testing::tap(*button));
        EXPECT_EQ(recorder->alertClicks, std::vector<int> { c.index });
        EXPECT_EQ(handled, c.index);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(ui::Application::shared().windows().size(), 1u);
    }
    EXPECT_EQ(recorder->alertDismissals, (std::vector<int> { 0, 1, 2 }));
}

TEST_F(DialogTest, AlertClosedFromCodeTellsNobody)
{
    std::weak_ptr<ui::AlertView> weak;
    int handled = 0;
    {
        auto alert = ui::AlertView::create("提示", "", recorder, "OK");
        alert->setClickHandler([&](ui::AlertView&, int) { ++handled; });
        alert->show();
        weak = alert;
    }
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself alive";
    weak.lock()->dismissWithClickedButtonIndex(0, true);
    EXPECT_TRUE(recorder->alertClicks.empty());
    EXPECT_TRUE(recorder->alertDismissals.empty());
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(weak.expired()) << "released once closed";
}

TEST_F(DialogTest, AlertWithTwoButtonsPutsCancelOnTheLeft)
{
    auto alert = ui::AlertView::create("Title", "Message", {}, "Cancel", { "OK" });
    alert->show();
    auto cancel = alert->buttonAtIndex(0), ok = alert->buttonAtIndex(1);
    ASSERT_TRUE(cancel && ok);
    EXPECT_LT(cancel->frame().x(), ok->frame().x());
    EXPECT_EQ(cancel->frame().y(), ok->frame().y());
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(ui::AlertView::create("t", "m", {}, std::nullopt, { "A" })->cancelButtonIndex(), -1);
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(DialogTest, ActionSheetOrdersButtonsAndCancels)
{
    auto sheet = ui::ActionSheet::create(recorder, "取消", "删除", { "拍照", "从相册选择" });
    EXPECT_EQ(sheet->addButtonWithTitle("更多"), 3);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 4);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "拍照");

    sheet->showInView(*window->rootViewController()->view());
    EXPECT_EQ(sheet->superview(), window.get()) << "shown over the window";
    auto photo = ui::testing::find<ui::Button>(*window, "从相册选择");
    ASSERT_TRUE(photo);
    EXPECT_TRUE(ui::testing::tap(*photo));
    EXPECT_EQ(recorder->sheetClicks, std::vector<int> { 2 });
    EXPECT_FALSE(sheet->isVisible());

    sheet->showInView(*window);
    ui::testing::tapAt(*window, { 180, 40 }); // the mask, far above the buttons
    EXPECT_EQ(recorder->sheetClicks, (std::vector<int> { 2, 4 }));
    EXPECT_FALSE(sheet->isVisible());

    sheet->showInView(*window);
    sheet->dismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(recorder->sheetClicks.size(), 2u);
}

} // namespace
